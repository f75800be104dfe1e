// SPDX-License-Identifier: MIT
#include "app/tests/WindowFixture.h"

#include "canopy/AutoThreshold.h"
#include "image/tests/CameraFiles.h"
#include "image/uPhotograph.h"
#include "model/uSky.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>

#include <fstream>

namespace zv::test {
namespace {

// Drives the main window with raw (DNG) and EXIF-carrying JPEG photographs and checks where the
// camera's data end up: in the photograph's samples and view, the info line, the sun panel, the
// season dialog and the automatic threshold. The tests act through the window's own menu items,
// bars and buttons, then compare with the photograph and grid behind it. The chosen raw reading is
// state shared between windows, because it lives in QSettings under this key. The fixture
// therefore removes the key around each test.
constexpr const char* kRawKey = "camera/rawReading";

class CameraWindow : public TWindowTest {
protected:
    void SetUp() override {
        // This comes before the base set-up, so that a window built there finds no stored reading.
        // The first test relies on this when it expects linear blue to be checked at the start.
        QSettings().remove(QLatin1String(kRawKey));
        TWindowTest::SetUp();
    }
    void TearDown() override {
        TWindowTest::TearDown();
        // Removing the key last also clears a value stored while the base class tears down.
        QSettings().remove(QLatin1String(kRawKey));
    }
    // A JPEG photograph with the given EXIF entries.
    std::string WriteCameraJpeg(const std::string& name,
                                const std::vector<std::pair<std::string, std::string>>& exif) {
        // Three files result: for "c.jpg" they are "c.jpg.bmp", "c.jpg-plain.jpg" and, with the
        // EXIF entries, "c.jpg" itself. Only the last path is returned.
        const std::string bmp = WriteWhitePhoto(name + ".bmp");
        QImage image(QString::fromStdString(bmp));
        const std::string plain = Path(name + "-plain.jpg");
        image.save(QString::fromStdString(plain), "JPEG");
        const std::string bytes = ReadFile(plain);
        const std::vector<uint8_t> withExif =
            WithExif(std::vector<uint8_t>(bytes.begin(), bytes.end()), exif);
        const std::string path = Path(name);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is returned. Binary mode keeps bytes that look like line ends unchanged.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(withExif.data()),
                   std::streamsize(withExif.size()));
        return path;
    }
};

// The reading chosen applies at once to the raw photograph on screen, with
// its web, bars and reduction, and to the next one loaded and the next
// session: linear blue is one channel, the development three.
TEST_F(CameraWindow, RawReadingIsChosenInTheMenuAndRemembered) {
    const std::string dng = Path("s.dng");
    WriteDng(dng, 120, 100);
    EXPECT_TRUE(Win().RawLinearBlue1()->isChecked());
    Load(dng);
    // The reference is kept across the changes of reading and the reload below, so the checks
    // follow one photograph object that is refilled in place.
    const TPhotograph& photograph = Win().Sky().PhotographRef();
    EXPECT_EQ(photograph.HighPrecisionSamples().Format.Channels, 1);
    // Position 15 stands for 75 %, so the 120-pixel width becomes 90, the figure checked after the
    // change of reading.
    MoveBar(Win().ReductionScrollBar(), 15);
    MoveBar(Win().ThresholdBar(), 300);
    Win().SkyRef().SetGridLoc({40, 35, 30, 12.5});
    // The deep copy keeps these pixels for comparison when the view is built again.
    const QImage linear = photograph.ColorImageRef().Image().copy();
    const double threshold = Win().BWInfo()->GetThreshold();

    Win().RawDeveloped1()->trigger();
    // The choice is stored as soon as the item is triggered, not when the window closes.
    EXPECT_EQ(QSettings().value(QLatin1String(kRawKey)).toString(), QStringLiteral("developed"));
    EXPECT_EQ(photograph.HighPrecisionSamples().Format.Channels, 3);
    EXPECT_EQ(photograph.ColorImageRef().Width(), 90); // still at 75 %
    // The channel count alone would not show that the picture on screen was rebuilt as well.
    EXPECT_NE(photograph.ColorImageRef().Image(), linear);
    EXPECT_EQ(GridLoc().CenterX, 40);
    EXPECT_EQ(GridLoc().Radius, 30);
    EXPECT_EQ(Win().BWInfo()->GetThreshold(), threshold);
    EXPECT_EQ(Win().ImageFileName(), "s.dng");

    Win().RawLinearBlue1()->trigger();
    EXPECT_EQ(photograph.HighPrecisionSamples().Format.Channels, 1);
    // QImage compares size and pixels, so going back must restore the same picture at the same
    // reduction.
    EXPECT_EQ(photograph.ColorImageRef().Image(), linear);
    Win().RawDeveloped1()->trigger();
    Load(dng);
    EXPECT_EQ(photograph.HighPrecisionSamples().Format.Channels, 3);

    // The new window is constructed before the assignment destroys the old one, so it can only see
    // a reading that was stored while the old window was still alive.
    Form = std::make_unique<TMainForm>(Dialogs);
    EXPECT_TRUE(Win().RawDeveloped1()->isChecked());
    EXPECT_FALSE(Win().RawLinearBlue1()->isChecked());
}

// The info line shows the record; one click gives its latitude and date to
// the sun panel; a photograph without a record hides both.
TEST_F(CameraWindow, InfoLineShowsTheRecordAndGivesTheSunPanelItsDay) {
    // The latitude is 42 + 2/60 + 30/3600 = 42.04167 degrees, the longitude 8 + 30/60 = 8.5, and
    // the focal length 105/10 = 10.5 mm.
    Load(WriteCameraJpeg("c.jpg", {{"Exif.Image.Make", "Maker"},
                                   {"Exif.Image.Model", "X"},
                                   {"Exif.Photo.DateTimeOriginal", "2024:06:21 11:58:07"},
                                   {"Exif.Photo.LensModel", "10.5 mm f/2.8"},
                                   {"Exif.Photo.FocalLength", "105/10"},
                                   {"Exif.GPSInfo.GPSLatitudeRef", "S"},
                                   {"Exif.GPSInfo.GPSLatitude", "42/1 2/1 30/1"},
                                   {"Exif.GPSInfo.GPSLongitudeRef", "E"},
                                   {"Exif.GPSInfo.GPSLongitude", "8/1 30/1 0/1"}}));
    // isVisibleTo asks whether the line would show if the form did, so the answer does not depend
    // on the form being on screen.
    EXPECT_TRUE(Win().CameraInfoLine()->isVisibleTo(Form.get()));
    EXPECT_EQ(Text(Win().CameraInfoLine()), "2024-06-21 11:58:07 \u00B7 42.04167\u00B0 S, "
                                            "8.50000\u00B0 E \u00B7 Maker X \u00B7 10.5 mm "
                                            "f/2.8 \u00B7 10.5 mm");
    ASSERT_TRUE(Win().UseCameraSunDayBtn()->isVisibleTo(Form.get()));
    Click(Win().UseCameraSunDayBtn());
    // A southern latitude becomes negative, and the panel rounds -42.04167 to one decimal. The
    // season dialog below writes the same value as "-42".
    EXPECT_EQ(Text(Win().LatitudeEdit()), "-42.0");
    EXPECT_EQ(Text(Win().MoEdit()), "6");
    EXPECT_EQ(Text(Win().DayEdit()), "21");

    // The season dialog offers the same: the latitude and the day's period.
    Type(Win().LatitudeEdit(), "35.5");
    Win().SeasonLight1()->trigger();
    ASSERT_NE(Win().Season(), nullptr);
    const auto season = TMainFormTestAccess::Controls(*Win().Season());
    EXPECT_EQ(Text(season.LatitudeEdit), "35.5");
    ASSERT_TRUE(season.CameraDayBtn->isVisible());
    Click(season.CameraDayBtn);
    EXPECT_EQ(Text(season.LatitudeEdit), "-42");
    // A single day is given as a period that starts and ends on 21 June. Comparing vectors shows
    // all four boxes in one failure message.
    EXPECT_EQ(std::vector<int>({season.StartMonthBox->value(), season.StartDayBox->value(),
                                season.EndMonthBox->value(), season.EndDayBox->value()}),
              std::vector<int>({6, 21, 6, 21}));

    // The season dialog has not been closed, so this load must also withdraw the button it already
    // shows.
    Load(WriteWhitePhoto("plain.bmp"));
    EXPECT_FALSE(Win().CameraInfoLine()->isVisibleTo(Form.get()));
    EXPECT_FALSE(Win().UseCameraSunDayBtn()->isVisibleTo(Form.get()));
    EXPECT_FALSE(season.CameraDayBtn->isVisible());
}

// On a linear raw photograph the automatic threshold measures the samples,
// leaves the gamma out and says so; the bar shows the nearest position while
// the level found stays in force.
TEST_F(CameraWindow, AutomaticThresholdOnALinearPhotographTakesNoGamma) {
    const std::string dng = Path("s.dng");
    WriteDng(dng, kPhotoWidth, kPhotoHeight);
    Load(dng);
    // With red and green at zero, only blue carries weight.
    MoveBar(Win().RedBar(), 0);
    MoveBar(Win().GreenBar(), 0);
    Win().Gamma1()->setChecked(true);
    Dialogs.Boxes.clear();
    Win().AutoOtsuClick();
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Text, "Otsu: the photograph is linear (raw blue photosites), so the "
                                     "gamma back-correction is not applied (gamma 1).");
    const TPhotograph& photograph = Win().Sky().PhotographRef();
    // The expected result comes from calling the core directly with the window's own grid, samples
    // and weights, so no fixed level has to be kept here.
    const TAutoThresholdResult expected =
        AutoThreshold(Win().Sky().GridRef(), photograph.HighPrecisionSamples(), *Win().BWInfo(),
                      TThresholdMethod::Otsu, std::nullopt, true);
    EXPECT_EQ(Win().BWInfo()->GetThreshold(), expected.Threshold());
    EXPECT_EQ(Win().ThresholdBar()->value(), expected.BarPosition);

    Win().RawDeveloped1()->trigger();
    Load(dng);
    // The developed photograph has three channels, but again only blue counts. The gamma option is
    // still checked, and this time no message may appear.
    MoveBar(Win().RedBar(), 0);
    MoveBar(Win().GreenBar(), 0);
    Dialogs.Boxes.clear();
    Win().AutoOtsuClick();
    EXPECT_TRUE(Dialogs.Boxes.empty());
}

} // namespace
} // namespace zv::test
