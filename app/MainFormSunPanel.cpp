// SPDX-License-Identifier: MIT
// Sun panel: drawing, clearing, copying and saving sun tracks.
#include "app/Zenvale2Main.h"

#include "app/AppTexts.h"
#include "platform/FilePath.h"
#include "platform/Format.h"
#include "sun/uSunInfo.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zv {

namespace {

std::string EditText(const QLineEdit* edit) {
    return edit->text().toLocal8Bit().toStdString();
}

void SetMinutesLabel(QLabel* label, int minutes) {
    label->setText(QString::fromStdString(Format("%4d min", minutes)));
    label->adjustSize();
}

} // namespace

void TMainForm::DrawSunBtnClick() {
    TSunInfo day;
    day.Month = StrToInt(EditText(MoEdit));
    day.Day = StrToInt(EditText(DayEdit));
    day.Latitude = StrToFloat(EditText(LatitudeEdit));
    // Requests outside the calendar or too near a pole are ignored without a message.
    if (!IsValidSunDay(day.Month, day.Day, day.Latitude))
        return;
    const TSunInfo track = Sky->DrawSunDay(day);
    SunDrawn = true;
    EnableButtons();
    Repaint();
    SetMinutesLabel(DayLenLabel, track.DayLength);
    SetMinutesLabel(SunPenetLabel, track.Penetration);
    LastSun = track;
    LastSunPhotograph = ImageDir + ImageFileName;
    // Only where pixels may be unknown: the minutes neither penetrating nor
    // blocked, in the group's title and as a last field of Copy.
    const bool unknown = Sky->HasUnknownPixels();
    SunGroupBox->setTitle(unknown
                              ? QString::fromStdString(Format("Sun: %d min unknown", track.Unknown))
                              : QStringLiteral("Sun"));
    SunClipboardText =
        Format("%s%s%.1f%s%d%s%d%s%d%s%d", ImageFileName, kTab, track.Latitude, kTab, track.Month,
               kTab, track.Day, kTab, track.DayLength, kTab, track.Penetration);
    if (unknown)
        SunClipboardText += Format("%s%d", kTab, track.Unknown);
    SunClipboardText += kCrLf;
    Repaint();
}

void TMainForm::ClearSunBtnClick() {
    Sky->ClearSunTracks();
    SunDrawn = false;
    LastSun.reset();
    ClearSunLabels();
    EnableButtons();
    Repaint();
}

void TMainForm::CopySunBtnClick() {
    Dialogs.SetClipboardText(SunClipboardText);
}

void TMainForm::SaveSunBtnClick() {
    const std::optional<std::string> chosen = ShowSaveDialog(
        "sun files (*.sun)|*.SUN", ".sun", "Save solar beam penetration info in a day...");
    if (!chosen)
        return;
    const std::string fileName = ChangeFileExt(*chosen, ".sun");
    if (!ConfirmForcedName(*chosen, fileName))
        return;
    SaveResultFile(fileName, [&] { Sky->SaveSunPenetration(fileName); });
}

void TMainForm::LatitudeEditChange() {
    CopySunBtn->setEnabled(false);
}

void TMainForm::MoEditChange() {
    CopySunBtn->setEnabled(false);
}

void TMainForm::DayEditChange() {
    CopySunBtn->setEnabled(false);
}

} // namespace zv
