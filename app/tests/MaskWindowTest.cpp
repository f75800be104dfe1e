// SPDX-License-Identifier: MIT
// The Mask submenu: shapes drawn with the pointer and erased, the hatching,
// the figures resting on the known pixels, zvl.mask kept like zvl.ini, and
// the circle fit's full-frame web.
#include "app/tests/WindowFixture.h"

#include "image/ImageCircle.h"
#include "platform/FilePath.h"
#include "platform/Format.h"
#include "settings/MaskFile.h"
#include "web/MaskDrawing.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <filesystem>

namespace zv::test {
namespace {

constexpr int kLeft = TMainForm::kImageLeft;
constexpr int kTop = TMainForm::kImageTop;

// Sky in the left half, canopy in the right half.
QRgb HalfSky(int x, int) {
    return x < 600 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
}

class MaskWindow : public TWindowTest {
protected:
    // Loaded and painted once, as the screen would, so that the pointer
    // finds the image.
    void Show(const std::string& path) {
        Load(path);
        Paint();
    }
    // Clicks the image pixel (x, y) of the reduced image.
    void ClickAt(int x, int y) {
        QTest::mouseClick(Win().ClientArea(), Qt::LeftButton, {}, QPoint(kLeft + x, kTop + y));
    }
    void Drag(int x0, int y0, int x1, int y1) {
        Press(Qt::LeftButton, kLeft + x0, kTop + y0);
        MoveTo(kLeft + x1, kTop + y1);
        Release(Qt::LeftButton, kLeft + x1, kTop + y1);
    }
    // A polygon by its corners, closed by a double click on the last.
    void Polygon(const std::vector<QPoint>& corners) {
        if (!Win().MaskPolygons1()->isChecked())
            Win().MaskPolygons1()->trigger();
        for (size_t i = 0; i + 1 < corners.size(); ++i)
            ClickAt(corners[i].x(), corners[i].y());
        QTest::mouseDClick(Win().ClientArea(), Qt::LeftButton, {},
                           QPoint(kLeft + corners.back().x(), kTop + corners.back().y()));
    }
    void Eval() {
        if (!Win().ShowingBW())
            Click(Win().BWCOToggleBtn());
        Click(Win().CalcOpnBtn());
    }
    const TMaskShapes& SkyShapes() { return Win().SkyRef().GetMaskShapes(); }
    // Whether the screen shows the pixel hatched: red over white or black.
    bool Hatched(const QImage& screen, int x, int y) {
        const QRgb p = screen.pixel(kLeft + x, kTop + y);
        return qRed(p) > qBlue(p) + 40;
    }
};

// The masked half's canopy is left out: what the window shows is the
// openness of the other half, the covered share beside it, and the hatching
// marks the masked pixels alone.
TEST_F(MaskWindow, MaskedHalfLeavesTheOpennessOfTheOther) {
    Show(WritePhoto("half.bmp", HalfSky));
    Eval();
    EXPECT_TRUE(Win().OpennessGroupBox()->title().isEmpty()); // nothing unknown: as always

    Win().OutsideUnknown1()->trigger();
    Polygon({{300, 0}, {599, 0}, {599, 399}, {300, 399}});
    EXPECT_EQ(SkyShapes().Polygons.size(), 1u);
    const QImage screen = Paint();
    EXPECT_TRUE(Hatched(screen, 400, 200));
    EXPECT_FALSE(Hatched(screen, 200, 200));
    Eval();
    EXPECT_EQ(Text(Win().MeanOpnLabel()), "100.0%");
    EXPECT_EQ(Text(Win().SiteFctSOCLabel()), "100.0%");
    EXPECT_EQ(Text(Win().SiteFctUOCLabel()), "100.0%");
    const std::string title = Win().OpennessGroupBox()->title().toStdString();
    EXPECT_EQ(title.rfind("Covered ", 0), 0u) << title;
    EXPECT_LT(Win().OpennessResult().Covered, 0.5);
    EXPECT_TRUE(Dialogs.Errors.empty());
}

// A sun minute on a masked or off-image pixel is neither penetrating nor
// blocked: the Sun group's title gives those minutes and Copy adds them last,
// only where pixels may be unknown.
TEST_F(MaskWindow, SunPanelGivesTheMinutesOnUnknownPixels) {
    Show(WritePhoto("half.bmp", HalfSky));
    Eval();
    Click(Win().DrawSunBtn());
    EXPECT_EQ(Win().SunGroupBox()->title(), "Sun"); // nothing unknown: as always
    const TSunInfo plain = *Win().LastSun();
    EXPECT_EQ(Dialogs.Clipboard, "");
    Click(Win().CopySunBtn());
    EXPECT_EQ(Dialogs.Clipboard,
              Format("half.bmp\t35.5\t9\t20\t%d\t%d\r\n", plain.DayLength, plain.Penetration));

    // The canopy half masked and the web's part off the image unknown (where
    // the sun counted as penetrating), every minute that is not on the sky
    // half is on unknown pixels.
    Win().OutsideUnknown1()->trigger();
    Polygon({{300, 0}, {599, 0}, {599, 399}, {300, 399}});
    Click(Win().DrawSunBtn());
    const TSunInfo masked = *Win().LastSun();
    EXPECT_LT(masked.Penetration, plain.Penetration);
    EXPECT_GT(masked.Penetration, 0);
    EXPECT_EQ(masked.Penetration + masked.Unknown, masked.DayLength);
    EXPECT_EQ(Win().SunGroupBox()->title().toStdString(),
              Format("Sun: %d min unknown", masked.Unknown));
    Click(Win().CopySunBtn());
    EXPECT_EQ(Dialogs.Clipboard, Format("half.bmp\t35.5\t9\t20\t%d\t%d\t%d\r\n", masked.DayLength,
                                        masked.Penetration, masked.Unknown));
    Click(Win().ClearSunBtn());
    EXPECT_EQ(Win().SunGroupBox()->title(), "Sun");
}

// Each tool makes its shape from the pointer, hatched while the drag is
// still going on; erasing takes the shape under the click, clearing all.
TEST_F(MaskWindow, ToolsDrawAndEraseWithThePointer) {
    Show(WriteWhitePhoto("white.bmp"));
    Win().MaskSectors1()->trigger();
    Press(Qt::LeftButton, kLeft + 300, kTop + 200);
    MoveTo(kLeft + 420, kTop + 250);
    EXPECT_TRUE(Hatched(Paint(), 362, 205)); // at once, before the release
    Release(Qt::LeftButton, kLeft + 420, kTop + 250);
    ASSERT_EQ(SkyShapes().Sectors.size(), 1u);
    EXPECT_EQ(SkyShapes().Sectors[0], SectorFromDrag(Win().SkyRef().GridRef(), 300, 200, 420, 250));
    EXPECT_EQ(GridLoc().CenterX, 300); // the web did not move

    Win().MaskCircles1()->trigger();
    Drag(100, 100, 130, 140);
    ASSERT_EQ(SkyShapes().Circles.size(), 1u);
    EXPECT_EQ(SkyShapes().Circles[0], (TMaskCircle{100, 100, 50}));
    EXPECT_TRUE(Hatched(Paint(), 100, 145));

    Win().MaskPolygons1()->trigger();
    ClickAt(500, 50);
    ClickAt(560, 50);
    KeyOnImage(Qt::Key_Escape); // drops the polygon being drawn
    Polygon({{500, 50}, {560, 50}, {560, 110}});
    EXPECT_EQ(SkyShapes().Polygons.size(), 1u);
    EXPECT_EQ(SkyShapes().Polygons[0].Points.size(), 3u);

    Win().MaskErase1()->trigger();
    ClickAt(100, 100);
    EXPECT_TRUE(SkyShapes().Circles.empty());
    EXPECT_EQ(SkyShapes().Sectors.size(), 1u);
    Win().MaskClear1()->trigger();
    EXPECT_TRUE(SkyShapes().Empty());
    EXPECT_FALSE(Hatched(Paint(), 362, 205));

    // With no tool the pointer moves the web again.
    Win().MaskErase1()->trigger();
    Drag(300, 300, 310, 300);
    EXPECT_EQ(GridLoc().CenterX, 310);
}

// zvl.mask is written when a mask was drawn, at the photograph's line's
// reduction, and read back with the photograph; loading and browsing alone
// leave the file as it is, a line it cannot read included.
TEST_F(MaskWindow, MasksSaveOnlyWhenMadeOrChanged) {
    const std::string a = WriteWhitePhoto("a.bmp");
    const std::string b = WriteWhitePhoto("b.bmp");
    const std::string kept = "c.bmp\tsector not a number\r\n";
    WriteFile(Path("zvl.mask"), kept);
    Show(a);
    Show(b);
    Show(a);
    EXPECT_EQ(ReadFile(Path("zvl.mask")), kept);

    Win().MaskCircles1()->trigger();
    Drag(100, 100, 100, 140);
    MoveBar(Win().ReductionScrollBar(), 20); // 100 %: the circle stays on the picture
    EXPECT_EQ(SkyShapes().Circles[0], (TMaskCircle{200, 200, 80}));
    Show(b);
    const std::optional<TMaskShapes> stored = FindMask(Folder, "a.bmp");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Circles, std::vector<TMaskCircle>({{200, 200, 80}}));
    EXPECT_NE(ReadFile(Path("zvl.mask")).find(kept), std::string::npos);
    MoveBar(Win().ReductionScrollBar(), 10);
    Show(a); // shown at 50 %, its line at 100 %
    EXPECT_EQ(SkyShapes().Circles, std::vector<TMaskCircle>({{100, 100, 40}}));
    EXPECT_TRUE(Dialogs.Messages.empty());

    Win().MaskForFolder1()->trigger();
    EXPECT_TRUE(FindMask(Folder, "b.bmp"));
    EXPECT_TRUE(FindMask(Folder, "new.bmp"));
}

TEST_F(MaskWindow, FileErrorsAreShownAndLoseNothing) {
    const std::string a = WriteWhitePhoto("a.bmp");
    WriteFile(Path("zvl.mask"), "a.bmp\tcircle 1 2\r\n");
    Show(a);
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0], "zvl.mask");
    EXPECT_NE(Dialogs.MessageDetails[0].find("line of a.bmp"), std::string::npos)
        << Dialogs.MessageDetails[0];
    EXPECT_TRUE(Win().ImageLoaded());

    // A lock that cannot be taken: the file stays whole, the mask in the window.
    std::filesystem::create_directory(Path("zvl.mask.lock"));
    Win().MaskCircles1()->trigger();
    Drag(100, 100, 100, 140);
    Show(WriteWhitePhoto("b.bmp"));
    ASSERT_EQ(Dialogs.Messages.size(), 2u);
    EXPECT_EQ(Dialogs.Messages[1], "zvl.mask");
    EXPECT_FALSE(Dialogs.MessageDetails[1].empty());
    EXPECT_EQ(ReadFile(Path("zvl.mask")), "a.bmp\tcircle 1 2\r\n");
}

// NAME.mask.png beside the photograph masks its black pixels, read again at
// every reduction; zvl.mask is not written for it.
TEST_F(MaskWindow, MaskImageBesideThePhotographIsHonoured) {
    const std::string photo = WriteWhitePhoto("sky.bmp");
    QImage mask(kPhotoWidth, kPhotoHeight, QImage::Format_RGB888);
    mask.fill(Qt::white);
    for (int y = 0; y < kPhotoHeight; ++y)
        for (int x = kPhotoWidth / 2; x < kPhotoWidth; ++x)
            mask.setPixel(x, y, qRgb(0, 0, 0));
    ASSERT_TRUE(mask.save(QString::fromStdString(Path("sky.mask.png")), "PNG"));
    Show(photo);
    EXPECT_TRUE(Hatched(Paint(), 450, 100));
    EXPECT_FALSE(Hatched(Paint(), 150, 100));
    MoveBar(Win().ReductionScrollBar(), 8); // 40 %: the image is 480 x 320
    const QImage screen = Paint();
    EXPECT_TRUE(Hatched(screen, 250, 100));
    EXPECT_FALSE(Hatched(screen, 230, 100));
    Win().OutsideUnknown1()->trigger();
    Eval();
    EXPECT_EQ(Text(Win().MeanOpnLabel()), "100.0%");
    Show(WriteWhitePhoto("next.bmp"));
    EXPECT_FALSE(FileExists(Path("zvl.mask")));
    EXPECT_TRUE(Dialogs.Messages.empty());
}

// The fit offers a full-frame photograph the full frame's web: its centre,
// half its diagonal less 2 pixels, and the pixels off the image unknown.
TEST_F(MaskWindow, FitOffersTheFullFrameWeb) {
    Show(WriteWhitePhoto("frame.bmp"));
    Dialogs.BoxAnswers.push_back(TMsgResult::Yes);
    Win().FitCircle1()->trigger();
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Buttons, TMsgButtons::YesNo);
    EXPECT_EQ(GridLoc().CenterX, 300);
    EXPECT_EQ(GridLoc().CenterY, 200);
    EXPECT_EQ(GridLoc().Radius, FullFrameRadius(600, 400));
    EXPECT_TRUE(Win().OutsideUnknown1()->isChecked());
    Eval();
    EXPECT_EQ(Text(Win().MeanOpnLabel()), "100.0%");
    EXPECT_FALSE(Win().OpennessGroupBox()->title().isEmpty());

    // The season's direct light names the share of the beam it rests on.
    Win().SeasonLight1()->trigger();
    QCoreApplication::processEvents();
    const QLabel* status = TMainFormTestAccess::Controls(*Win().Season()).StatusLabel;
    EXPECT_EQ(status->text().toStdString().rfind("Direct light rests on ", 0), 0u)
        << status->text().toStdString();
    Win().Season()->close();
}

} // namespace
} // namespace zv::test
