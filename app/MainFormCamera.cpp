// SPDX-License-Identifier: MIT
// The window's side of camera files: how raw files are read, chosen in the
// Analysis menu and kept in the user's Qt settings, and what the camera
// recorded, shown in an info line under the panel and offered to the sun
// panel with one click.
#include "app/Zenvale2Main.h"

#include "app/ClientArea.h"
#include "app/SeasonDialog.h"

#include "image/uPhotograph.h"
#include "model/uSky.h"
#include "platform/Format.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>

#include <cmath>

namespace zv {

namespace {

// Keeps one choice and one record between the menu, the photograph and the sun panel. The menu
// choice is stored in the settings and applied at once to a loaded raw photograph; LoadImageFile
// also passes it to the photograph before each load. After a load, ShowCameraRecord copies the
// record into CameraRecord, which feeds the info line and is what the button later writes into the
// sun panel's edit boxes. CreateCameraItems must run first, since the other methods use the
// actions and widgets it makes.
constexpr const char* kRawReadingKey = "camera/rawReading";
constexpr const char* kDevelopedValue = "developed";

// Degrees with their hemisphere: "42.04167° S".
std::string Hemisphere(double degrees, char positive, char negative, char separator) {
    // The letter carries the sign, so the number is printed without it: -42.04167 gives 42.04167
    // and the negative letter. Zero takes the positive letter.
    return FormatFixed(std::fabs(degrees), 5, separator) + "\u00B0 " +
           (degrees < 0 ? negative : positive);
}

} // namespace

// Absent fields are skipped, so a record with only a focal length of 8 gives "8.0 mm", and an
// empty record gives an empty string, by which ShowCameraRecord hides the line.
std::string CameraRecordLine(const TCameraRecord& record, char separator) {
    std::vector<std::string> parts;
    if (record.DateTime)
        parts.push_back(*record.DateTime);
    // A latitude is shown without a longitude, but a longitude alone is left out.
    if (record.Latitude && record.Longitude)
        parts.push_back(Hemisphere(*record.Latitude, 'N', 'S', separator) + ", " +
                        Hemisphere(*record.Longitude, 'E', 'W', separator));
    else if (record.Latitude)
        parts.push_back(Hemisphere(*record.Latitude, 'N', 'S', separator));
    if (record.Camera)
        parts.push_back(*record.Camera);
    if (record.Lens)
        parts.push_back(*record.Lens);
    if (record.FocalLength)
        parts.push_back(FormatFixed(*record.FocalLength, 1, separator) + " mm");
    std::string line;
    for (const std::string& part : parts)
        line += (line.empty() ? "" : " \u00B7 ") + part;
    return line;
}

void TMainForm::CreateCameraItems() {
    RawMenu = AnalysisMenu->addMenu(QStringLiteral("Camera &raw"));
    // An action group is exclusive by default, so checking one reading unchecks the other;
    // ChosenRawReading relies on this and tests one action only.
    auto* readings = new QActionGroup(this);
    RawLinearBlue1 = readings->addAction(QStringLiteral("linear blue"));
    RawDeveloped1 = readings->addAction(QStringLiteral("developed"));
    for (QAction* action : {RawLinearBlue1, RawDeveloped1}) {
        action->setCheckable(true);
        RawMenu->addAction(action);
    }
    // A missing or unknown stored value falls back to linear blue.
    const bool developed = QSettings().value(QLatin1String(kRawReadingKey)).toString() ==
                           QLatin1String(kDevelopedValue);
    (developed ? RawDeveloped1 : RawLinearBlue1)->setChecked(true);
    connect(readings, &QActionGroup::triggered, this, [this](QAction* chosen) {
        QSettings().setValue(QLatin1String(kRawReadingKey), chosen == RawDeveloped1
                                                                ? QLatin1String(kDevelopedValue)
                                                                : QLatin1String("linear-blue"));
        // With no raw photograph loaded this returns early, and the choice takes effect at the
        // next load.
        ApplyRawReading();
    });

    // Below the panel, within the window's first size: three short lines,
    // the whole record in the hint.
    CameraInfoLine = new QLabel(Client);
    CameraInfoLine->setFont(PanelFont(11));
    // The panel ends at -4 + 560 = 556, so the line starts just below it; it ends at 557 + 39 =
    // 596, just above the button at 597.
    CameraInfoLine->setGeometry(4, 557, 193, 39);
    CameraInfoLine->setWordWrap(true);
    CameraInfoLine->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    CameraInfoLine->hide();
    UseCameraSunDayBtn =
        new QPushButton(QStringLiteral("Sun: photograph's latitude and date"), Client);
    UseCameraSunDayBtn->setFont(PanelFont(12));
    UseCameraSunDayBtn->setGeometry(4, 597, 193, 21);
    UseCameraSunDayBtn->setToolTip(
        QStringLiteral("Put the latitude and date the camera recorded into the sun panel"));
    UseCameraSunDayBtn->hide();
    connect(UseCameraSunDayBtn, &QPushButton::clicked, this,
            [this] { Guarded([this] { UseCameraSunDayClick(); }); });
}

TRawReading TMainForm::ChosenRawReading() const {
    return RawDeveloped1->isChecked() ? TRawReading::Developed : TRawReading::LinearBlue;
}

void TMainForm::ApplyRawReading() {
    TPhotograph& photograph = Sky->PhotographRef();
    if (!ImageLoaded || !photograph.IsRaw())
        return;
    // Read again from the bytes the photograph keeps, with its web, bars
    // and reduction; what was measured on the other reading is gone.
    try {
        photograph.ReadRawAs(ChosenRawReading());
    } catch (const std::exception& e) {
        Dialogs.MessageBox(ImageFileName, "File Open Error", TMsgButtons::Ok, e.what());
        return;
    }
    ClearOpennessLabels();
    ClearSunLabels();
    // Marks the canopy figures stale; an open canopy dialog measures them again from the event
    // loop.
    CanopyChanged();
    Repaint();
}

void TMainForm::ShowCameraRecord() {
    CameraRecord = Sky->PhotographRef().CameraRecord();
    const std::string line = CameraRecordLine(CameraRecord, FormatSettings().DecimalSeparator);
    CameraInfoLine->setText(QString::fromStdString(line));
    CameraInfoLine->setToolTip(QString::fromStdString(line));
    CameraInfoLine->setVisible(!line.empty());
    UseCameraSunDayBtn->setVisible(CameraRecord.Latitude || CameraRecord.Month);
    if (Season)
        Season->OfferCameraDay(CameraRecord.Latitude || CameraRecord.Month);
}

void TMainForm::UseCameraSunDayClick() {
    const char separator = FormatSettings().DecimalSeparator;
    // Clamped before rounding to one decimal, so 89.97 gives 89.9 and not 90.0. The sign stays, as
    // the box takes southern latitudes as negative: -42.04167 becomes -42.0.
    if (CameraRecord.Latitude)
        LatitudeEdit->setText(QString::fromStdString(
            FormatFixed(std::clamp(*CameraRecord.Latitude, -89.9, 89.9), 1, separator)));
    // Month and day are set together or not at all, so a recorded month is never paired with a day
    // typed earlier.
    if (CameraRecord.Month && CameraRecord.Day) {
        MoEdit->setText(QString::number(*CameraRecord.Month));
        DayEdit->setText(QString::number(*CameraRecord.Day));
    }
}

} // namespace zv
