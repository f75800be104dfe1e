// SPDX-License-Identifier: MIT
// Load Image: the dialog, taking over the photograph, the previous image's
// settings line and the failure paths.
#include "app/tests/WindowFixture.h"

#include "image/JpegWriter.h"
#include "platform/Bitmap.h"
#include "platform/FilePath.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QUrl>

namespace zv::test {
namespace {

using LoadTest = TWindowTest;

// Encodes the position in the colour, so that a picture moved by one pixel no longer matches. Red
// and green repeat every 256 pixels: (1198, 798) gives red 1198 - 1024 = 174 and green 798 - 768 =
// 30.
QRgb Gradient(int x, int y) {
    return qRgb(x % 256, y % 256, 128);
}

TEST_F(LoadTest, CancelledDialogChangesNothing) {
    // The answer is queued before the click that asks for it; nullopt stands for a cancelled
    // dialog.
    Dialogs.OpenAnswers.push_back(std::nullopt);
    Click(Win().OpenFileBtn());
    ASSERT_EQ(Dialogs.OpenRequests.size(), 1u);
    // Every extension a photograph reads.
    EXPECT_EQ(Dialogs.OpenRequests[0].Filter,
              "Photographs|*.jpg;*.jpeg;*.jpe;*.bmp;*.png;*.tif;*.tiff;*.nef;*.cr2;*.cr3;*.arw;"
              "*.dng;*.pef;*.orf;*.rw2;*.raf");
    EXPECT_EQ(Dialogs.OpenRequests[0].Title, "Load image file of hemispherical photo...");
    EXPECT_TRUE(Dialogs.OpenRequests[0].MustExist);
    EXPECT_FALSE(Win().ImageLoaded());
    EXPECT_EQ(Form->windowTitle().toStdString(), "Zenvale2");
}

// The open dialog starts where the photographs are: in the current one's
// folder, and before any in this run, in the folder of the last one loaded.
TEST_F(LoadTest, OpenDialogStartsInThePhotographsFolder) {
    // mkpath makes site1 and more in one call; both must exist before the photographs are written
    // into them.
    ASSERT_TRUE(QDir(Dir.path()).mkpath(QStringLiteral("site1/more")));
    Dialogs.OpenAnswers.push_back(std::nullopt);
    Click(Win().OpenFileBtn());
    EXPECT_EQ(Dialogs.OpenRequests.back().Folder, "");
    Load(WriteWhitePhoto("site1/a.bmp"));
    Load(WriteWhitePhoto("site1/more/b.bmp"));
    // Load goes through the dialog too, so the last request here is the one that picked b.bmp. It
    // was made while a.bmp was still the current photograph, hence site1/ and not site1/more/.
    EXPECT_EQ(Dialogs.OpenRequests.back().Folder, Path("site1/"));
    Dialogs.OpenAnswers.push_back(std::nullopt);
    Click(Win().OpenFileBtn());
    EXPECT_EQ(Dialogs.OpenRequests.back().Folder, Path("site1/more/"));
    // A failed load leaves the folder where it was.
    WriteFile(Path("bad.jpg"), "not a picture");
    Load(Path("bad.jpg"));
    // Destroys the old window first. The assignment alone would construct the new one while the
    // old still lived. The folder then has to come from what outlasts a window object, not from
    // its members.
    Form.reset();
    Form = std::make_unique<TMainForm>(Dialogs);
    Dialogs.OpenAnswers.push_back(std::nullopt);
    Click(Win().OpenFileBtn());
    EXPECT_EQ(Dialogs.OpenRequests.back().Folder, Path("site1/more/"));
}

// Both save dialogs are cancelled, yet their requests are recorded, which is all this test needs.
// The proposed name is the photograph's with its extension replaced: img7.bmp gives img7.zvl and
// img7.sun.
TEST_F(LoadTest, SaveDialogsProposeTheNameInThePhotographsFolder) {
    ASSERT_TRUE(QDir(Dir.path()).mkpath(QStringLiteral("site1")));
    Load(WriteWhitePhoto("site1/img7.bmp"));
    Click(Win().BWCOToggleBtn());
    Dialogs.SaveAnswers.push_back(std::nullopt);
    Click(Win().MakeOpnFileBtn());
    Click(Win().DrawSunBtn());
    Dialogs.SaveAnswers.push_back(std::nullopt);
    Click(Win().SaveSunBtn());
    ASSERT_EQ(Dialogs.SaveRequests.size(), 2u);
    EXPECT_EQ(Dialogs.SaveRequests[0].Folder, Path("site1/"));
    EXPECT_EQ(Dialogs.SaveRequests[0].FileName, "img7.zvl");
    EXPECT_EQ(Dialogs.SaveRequests[1].Folder, Path("site1/"));
    EXPECT_EQ(Dialogs.SaveRequests[1].FileName, "img7.sun");
}

// Sends a drag of the files at paths over the window and, when it is taken,
// drops them; returns whether the window took the drag.
bool DropFiles(QWidget& window, const QStringList& paths) {
    // The events keep only a pointer to the mime data, so it has to live until both have been
    // delivered.
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    mime.setUrls(urls);
    const QPoint at(400, 300);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers before it returns, so the window's answer can be read from the event at
    // once.
    QApplication::sendEvent(&window, &enter);
    // As in a real drag, a window that refuses the enter event gets no drop. A true result
    // therefore needs both events accepted.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    return drop.isAccepted();
}

TEST_F(LoadTest, DroppedPhotographIsLoadedAsLoadImageWould) {
    Load(WriteWhitePhoto("a.bmp"));
    MoveBar(Win().ThresholdBar(), 400);
    ASSERT_TRUE(DropFiles(*Form, {QString::fromStdString(WritePhoto("b.bmp", Gradient))}));
    // Runs the event loop until the name changes, so the test also holds when the load starts only
    // after the drop event has returned.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Win().ImageFileName() == "b.bmp"; }));
    EXPECT_EQ(Form->windowTitle().toStdString(), "Zenvale2 b.bmp");
    EXPECT_EQ(ReadFile(Path("zvl.ini")),
              "a.bmp\t0.400\t1.000\t1.000\t1.000\t300\t300\t200\t45.000\t50\t0\t180.00\r\n");
    // The one request comes from the Load of a.bmp; the drop asked for no file.
    EXPECT_EQ(Dialogs.OpenRequests.size(), 1u);
}

TEST_F(LoadTest, OnlyASingleLocalPhotographFileCanBeDropped) {
    const QString a = QString::fromStdString(WriteWhitePhoto("a.bmp"));
    const QString b = QString::fromStdString(WriteWhitePhoto("b.bmp"));
    WriteFile(Path("notes.txt"), "text");
    EXPECT_FALSE(DropFiles(*Form, {QString::fromStdString(Path("notes.txt"))}));
    // Each of the two files could be loaded alone; it is their number that is refused.
    EXPECT_FALSE(DropFiles(*Form, {a, b}));
    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://host/p.jpg"))});
    // Sent by hand because DropFiles turns every path into a local file URL and could not carry a
    // web address.
    QDragEnterEvent enter(QPoint(400, 300), Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Form.get(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    // A load put off to the event loop would run here; without this the next check could pass too
    // early.
    QApplication::processEvents();
    EXPECT_FALSE(Win().ImageLoaded());
}

TEST_F(LoadTest, FirstLoadShowsThePhotographAtTheImageOrigin) {
    const std::string path = WritePhoto("img001.bmp", Gradient);
    Load(path);
    EXPECT_TRUE(Win().ImageLoaded());
    EXPECT_EQ(Form->windowTitle().toStdString(), "Zenvale2 img001.bmp");
    EXPECT_EQ(Win().ImageDir(), Folder);
    EXPECT_EQ(Win().ImageFileName(), "img001.bmp");
    EXPECT_EQ(Text(Win().MeanOpnLabel()), "--.-%");
    EXPECT_EQ(Text(Win().SunPenetLabel()), "---- min");
    // The settings line is written for the image being replaced, and a first load replaces none.
    EXPECT_FALSE(FileExists(Path("zvl.ini")));
    // Painted before the sizes are read. At 50 % the 1200 x 800 photograph becomes 600 x 400.
    const QImage shot = Paint();
    EXPECT_EQ(Win().ImageWidth(), 600);
    EXPECT_EQ(Win().ImageHeight(), 400);
    // A point in the margin, left of the image's first column at x = 210, gives the colour to
    // compare the edges with.
    const QRgb background = shot.pixel(205, 300);
    EXPECT_EQ(shot.pixel(210, 10), Gradient(0, 0));
    EXPECT_EQ(shot.pixel(209, 10), background);
    EXPECT_EQ(shot.pixel(210, 9), background);
    // The last column and row of the reduced image, point sampled at 50 %.
    EXPECT_EQ(shot.pixel(809, 409), Gradient(1198, 798));
    // The image covers rows 10 to 409, so row 410 is the first below it.
    EXPECT_EQ(shot.pixel(809, 410), background);
}

TEST_F(LoadTest, LoadsAJpegPhotograph) {
    TBitmap bitmap(64, 48);
    for (int y = 0; y < 48; ++y)
        std::fill_n(bitmap.ScanLine(y), 64 * 3, uint8_t(200));
    // JPEG is lossy, so the test compares the size and the absence of error boxes, not pixel
    // values.
    SaveJpeg(bitmap, Path("small.jpg"), 95);
    Load(Path("small.jpg"));
    EXPECT_EQ(Win().ImageFileName(), "small.jpg");
    Paint();
    // 64 pixels at the initial 50 %.
    EXPECT_EQ(Win().ImageWidth(), 32);
    EXPECT_TRUE(Dialogs.Boxes.empty());
}

TEST_F(LoadTest, SecondLoadWritesTheFirstImagesLineAndKeepsTheSettings) {
    Load(WriteWhitePhoto("a.bmp"));
    Paint();
    // Window point (510, 310) is image point (300, 300), the web's centre, as the image starts at
    // (210, 10). The drag by (10, 20) gives the 310 and 320 in the line expected below.
    Press(Qt::LeftButton, 510, 310);
    MoveTo(520, 330);
    Release(Qt::LeftButton, 520, 330);
    Click(Win().BWCOToggleBtn());
    Click(Win().GridONOFFBtn());
    MoveBar(Win().ThresholdBar(), 400);
    Load(WritePhoto("b.bmp", Gradient));
    EXPECT_EQ(ReadFile(Path("zvl.ini")),
              "a.bmp\t0.400\t1.000\t1.000\t1.000\t310\t320\t200\t45.000\t50\t0\t180.00\r\n");
    EXPECT_EQ(Form->windowTitle().toStdString(), "Zenvale2 b.bmp");
    // The load returns to the colour view, where the reduction bar is enabled, and hides the web.
    // The web's place and the threshold carry over to the new image.
    EXPECT_FALSE(Win().ShowingBW());
    EXPECT_FALSE(Win().WebVisible());
    EXPECT_TRUE(Win().ReductionScrollBar()->isEnabled());
    EXPECT_EQ(GridLoc().CenterX, 310);
    EXPECT_EQ(Win().ThresholdBar()->value(), 400);
}

TEST_F(LoadTest, LoadingTheSameFileAgainWritesItsOwnLineFirst) {
    const std::string path = WriteWhitePhoto("a.bmp");
    Load(path);
    // The image being replaced has the same name as the new one. Exactly one line with the initial
    // settings is expected.
    Load(path);
    EXPECT_EQ(ReadFile(Path("zvl.ini")),
              "a.bmp\t0.500\t1.000\t1.000\t1.000\t300\t300\t200\t45.000\t50\t0\t180.00\r\n");
}

TEST_F(LoadTest, UndecodableFileKeepsThePreviousImage) {
    Load(WriteWhitePhoto("a.bmp"));
    WriteFile(Path("bad.jpg"), "not a picture");
    Load(Path("bad.jpg"));
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    // The box's text is the bare file name; the decoder's reason is in the detail, of which only a
    // part is compared.
    EXPECT_EQ(Dialogs.Boxes[0].Text, "bad.jpg");
    EXPECT_EQ(Dialogs.Boxes[0].Caption, "File Open Error");
    EXPECT_EQ(Dialogs.Boxes[0].Buttons, TMsgButtons::Ok);
    EXPECT_NE(Dialogs.Boxes[0].Detail.find("Not a JPEG file"), std::string::npos)
        << Dialogs.Boxes[0].Detail;
    EXPECT_EQ(Form->windowTitle().toStdString(), "Zenvale2 a.bmp");
    EXPECT_EQ(Win().ImageFileName(), "a.bmp");
    // The line of a.bmp is written only when another image really takes its place, so a failed
    // load must leave no file.
    EXPECT_FALSE(FileExists(Path("zvl.ini")));
}

TEST_F(LoadTest, RefusedExtensionLeavesTheWindowAsItWas) {
    Load(WriteWhitePhoto("a.bmp"));
    // Written by the same helper as a.bmp, so that the extension is what gets it refused. The
    // refusal is a message, whereas a file that cannot be decoded brings up a box.
    WriteWhitePhoto("c.gif");
    Load(Path("c.gif"));
    EXPECT_EQ(Dialogs.Messages, std::vector<std::string>{"Invalid file <" + Path("c.gif") + ">"});
    EXPECT_EQ(Win().ImageFileName(), "a.bmp");
    EXPECT_EQ(Form->windowTitle().toStdString(), "Zenvale2 a.bmp");
    EXPECT_FALSE(FileExists(Path("zvl.ini")));
    EXPECT_TRUE(Dialogs.Boxes.empty());
}

TEST_F(LoadTest, ExtensionIsAcceptedInAnyLetterCase) {
    Load(WriteWhitePhoto("UPPER.BMP"));
    EXPECT_EQ(Win().ImageFileName(), "UPPER.BMP");
    EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(LoadTest, SunTracksStayOverTheNewImage) {
    Load(WriteWhitePhoto("a.bmp"));
    Click(Win().DrawSunBtn());
    Load(WriteWhitePhoto("b.bmp"));
    // The day length is blanked by the load while the track stays in the sky, so a blank label
    // does not mean that no track is drawn. Clear stays enabled to remove it.
    EXPECT_EQ(Text(Win().DayLenLabel()), "---- min");
    EXPECT_TRUE(Win().SunDrawn());
    EXPECT_TRUE(Win().ClearSunBtn()->isEnabled());
    EXPECT_EQ(Win().SkyRef().SunTracksRef().size(), 1u);
}

} // namespace
} // namespace zv::test
