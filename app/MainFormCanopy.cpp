// SPDX-License-Identifier: MIT
// Canopy structure and automatic thresholds (menu Analysis): the dialog that
// follows the current web, exposure and photograph, and the threshold
// methods that move the exposure bar.
#include "app/Zenvale2Main.h"

#include "app/CanopyDialog.h"
#include "canopy/CanopyAnalysis.h"
#include "canopy/CanopyError.h"
#include "image/uPhotograph.h"
#include "platform/FilePath.h"
#include "platform/Format.h"
#include "settings/SettingsFile.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

namespace zv {

namespace {

// The back-correction hemispheR applies by default.
constexpr double kGamma = 2.2;

} // namespace

void TMainForm::CreateCanopyItems() {
    AutoThresholdMenu = AnalysisMenu->addMenu(QStringLiteral("A&uto threshold"));
    AutoOtsu1 = AddAnalysisItem("&Otsu", &TMainForm::AutoOtsuClick, AutoThresholdMenu);
    AutoIsoData1 = AddAnalysisItem("&IsoData", &TMainForm::AutoIsoDataClick, AutoThresholdMenu);
    AutoMinimum1 = AddAnalysisItem("&Minimum", &TMainForm::AutoMinimumClick, AutoThresholdMenu);
    AutoThresholdMenu->addSeparator();
    Gamma1 = AutoThresholdMenu->addAction(QStringLiteral("&Gamma 2.2 back-correction"));
    Gamma1->setCheckable(true);
    CanopyStructure1 = AddAnalysisItem("&Canopy structure...", &TMainForm::CanopyStructureClick);
    SeasonLight1 = AddAnalysisItem("&Season light...", &TMainForm::SeasonLightClick);
}

void TMainForm::AutoOtsuClick() {
    ApplyAutoThreshold(TThresholdMethod::Otsu);
}

void TMainForm::AutoIsoDataClick() {
    ApplyAutoThreshold(TThresholdMethod::IsoData);
}

void TMainForm::AutoMinimumClick() {
    ApplyAutoThreshold(TThresholdMethod::Minimum);
}

// The histogram and the bar position as zenvale2-batch finds them; only the
// threshold changes, the weights stay as they are.
void TMainForm::ApplyAutoThreshold(TThresholdMethod method) {
    if (!ImageLoaded)
        return;
    std::optional<double> gamma;
    if (Gamma1->isChecked())
        gamma = kGamma;
    TAutoThresholdResult chosen;
    try {
        chosen = AutoThreshold(Sky->GridRef(), Sky->PhotographRef().ColorImageRef(), *BWInfo,
                               method, gamma);
    } catch (const ECanopyError& e) {
        Dialogs.MessageBox(ThresholdMethodName(method) + ": " + e.what(), "Auto threshold",
                           TMsgButtons::Ok);
        return;
    }
    TWindowSettings s = CurrentSettings();
    s.ThresholdPos = chosen.BarPosition;
    s.BWInfo.SetValues(chosen.Threshold(), s.BWInfo.GetRedWeight(), s.BWInfo.GetGreenWeight(),
                       s.BWInfo.GetBlueWeight());
    PushExposure(s);
    Repaint();
}

void TMainForm::CanopyStructureClick() {
    if (!Canopy) {
        Canopy = new TCanopyDialog(this, {[this] { Guarded([this] { CanopyChoiceChanged(); }); },
                                          [this] { Guarded([this] { CanopyCopyClick(); }); },
                                          [this] { Guarded([this] { CanopySaveClick(); }); },
                                          [this] { CanopyChanged(); }});
        Canopy->SetChoice(LoadCanopyChoice());
    }
    Canopy->show();
    Canopy->raise();
    Canopy->activateWindow();
    CanopyStale = true;
    RefreshCanopy();
}

void TMainForm::CanopyChoiceChanged() {
    SaveCanopyChoice(Canopy->Choice());
    CanopyChanged();
}

// Changes come in bursts (every step of a drag, four bars at once): the
// figures are measured once, when the event loop serves the repaint.
void TMainForm::CanopyChanged() {
    SeasonChanged();
    CanopyStale = true;
    if (!Canopy || !Canopy->isVisible() || CanopyQueued)
        return;
    CanopyQueued = true;
    QTimer::singleShot(0, this, [this] {
        CanopyQueued = false;
        Guarded([this] { RefreshCanopy(); });
    });
}

void TMainForm::RefreshCanopy() {
    if (!Canopy || !Canopy->isVisible() || !CanopyStale)
        return;
    CanopyStale = false;
    CanopyResult.reset();
    if (!ImageLoaded) {
        Canopy->ShowProblem("No photograph is loaded.");
        return;
    }
    const char separator = FormatSettings().DecimalSeparator;
    try {
        const TCanopyChoice choice = Canopy->Choice();
        TCanopyResult result = AnalyseCanopy(Sky->GridRef(), Sky->PhotographRef().BWImageRef(),
                                             choice.Zones(), choice.LensFunction());
        CanopyThreshold = BWInfo->GetThreshold();
        Canopy->ShowFigures(CanopyColumnNames(result.Lai2000),
                            CanopyColumnValues(result, CanopyThreshold, std::nullopt, separator),
                            RingTableLines(result, separator), result.Warnings);
        CanopyResult = std::move(result);
    } catch (const ECanopyError& e) {
        Canopy->ShowProblem(e.what());
    }
}

void TMainForm::CanopyCopyClick() {
    RefreshCanopy();
    if (CanopyResult)
        Dialogs.SetClipboardText(
            CanopyBlock(*CanopyResult, CanopyThreshold, FormatSettings().DecimalSeparator));
}

void TMainForm::CanopySaveClick() {
    RefreshCanopy();
    if (!CanopyResult)
        return;
    const std::optional<std::string> chosen =
        ShowSaveDialog("tsv files (*.tsv)|*.TSV", ".gf.tsv", "Save the canopy ring table...");
    if (!chosen)
        return;
    const std::string fileName = ChangeFileExt(*chosen, ".tsv");
    if (!ConfirmForcedName(*chosen, fileName))
        return;
    const TCanopyResult result = *CanopyResult;
    SaveResultFile(fileName,
                   [&] { WriteRingTable(fileName, result, FormatSettings().DecimalSeparator); });
}

} // namespace zv
