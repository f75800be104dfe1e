// SPDX-License-Identifier: MIT
// Exposure panel: the threshold and colour weight bars and Apply.
#include "app/Zenvale2Main.h"

#include "app/AppTexts.h"
#include "platform/Format.h"
#include "settings/SettingsFile.h"

#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>

namespace zv {

namespace {

void SetThresholdLabel(QLabel* label, const TBW_Info& info) {
    label->setText(QString::fromStdString(Format("%.3f", info.GetThreshold())));
    label->adjustSize();
}

// The hint with the bar's value, so that neighbouring steps such as 252 and
// 255 can be told apart: "...: 252/255 = 0.988".
void SetBarHint(QScrollBar* bar, const char* hint) {
    const int position = bar->value();
    const int maximum = bar->maximum();
    bar->setToolTip(QString::fromStdString(
        Format("%s: %d/%d = %.3f", hint, position, maximum, double(position) / maximum)));
}

} // namespace

void TMainForm::SetExposureHints() {
    SetBarHint(ThresholdBar, kThresholdHint);
    SetBarHint(RedBar, kRedHint);
    SetBarHint(GreenBar, kGreenHint);
    SetBarHint(BlueBar, kBlueHint);
}

void TMainForm::ThresholdBarChange() {
    *BWInfo = ExposureFromBars(ThresholdBar->value(), RedBar->value(), GreenBar->value(),
                               BlueBar->value());
    Sky->ApplyBWInfo(*BWInfo);
    SetThresholdLabel(ThresholdValLabel, *BWInfo);
    SetExposureHints();
    CanopyChanged();
}

void TMainForm::PrepareThresholdBars() {
    TWindowSettings s = CurrentSettings();
    zv::PrepareThresholdBars(s);
    PushExposure(s);
}

// The bars' change handler would re-read all four bars after each one moved;
// the settings model has already done that, so the bars move silently and
// the result is pushed once.
void TMainForm::PushExposure(const TWindowSettings& s) {
    const std::pair<QScrollBar*, int> bars[] = {{ThresholdBar, s.ThresholdPos},
                                                {RedBar, s.RedPos},
                                                {GreenBar, s.GreenPos},
                                                {BlueBar, s.BluePos}};
    for (const auto& [bar, position] : bars) {
        const QSignalBlocker block(bar);
        bar->setValue(position);
    }
    *BWInfo = s.BWInfo;
    SetThresholdLabel(ThresholdValLabel, *BWInfo);
    SetExposureHints();
    Sky->ApplyBWInfo(*BWInfo);
    CanopyChanged();
}

void TMainForm::RenewBWBtnClick() {
    Repaint();
}

} // namespace zv
