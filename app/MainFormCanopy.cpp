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
        // A source of more than 8 bits is measured on its own samples.
        const TPhotograph& photograph = Sky->PhotographRef();
        const TSampleImage& samples = photograph.HighPrecisionSamples();
        // The histogram of known pixels only, as the batch tool's.
        const TPixelMask* mask = Sky->SampleRule().Mask;
        chosen = samples.Values.empty() ? AutoThreshold(Sky->GridRef(), photograph.ColorImageRef(),
                                                        *BWInfo, method, gamma, mask)
                                        : AutoThreshold(Sky->GridRef(), samples, *BWInfo, method,
                                                        gamma, photograph.IsLinear(), mask);
    } catch (const ECanopyError& e) {
        Dialogs.MessageBox(ThresholdMethodName(method) + ": " + e.what(), "Auto threshold",
                           TMsgButtons::Ok);
        return;
    }
    if (chosen.GammaSkipped)
        Dialogs.MessageBox(ThresholdMethodName(method) +
                               ": the photograph is linear (raw blue photosites), so the gamma "
                               "back-correction is not applied (gamma 1).",
                           "Auto threshold", TMsgButtons::Ok);
    // Between two bar positions the bar shows the nearer one while the
    // classification keeps the level found, until the bar is moved.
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
        // Masked pixels are left out; only where pixels may be unknown is the
        // share of the zones the gap fractions rest on measured and shown.
        const bool unknown = Sky->HasUnknownPixels();
        TCanopyResult result =
            AnalyseCanopy(Sky->GridRef(), Sky->PhotographRef().BWImageRef(), choice.Zones(),
                          choice.LensFunction(), Sky->SampleRule().Mask, unknown);
        CanopyThreshold = BWInfo->GetThreshold();
        std::vector<std::string> status;
        CanopyCoveredShown = unknown && result.Covered && *result.Covered < 1.0;
        if (CanopyCoveredShown)
            status.push_back("The gap fractions rest on " +
                             FormatFixed(*result.Covered * 100, 1, separator) +
                             "% of the zones' solid angle.");
        status.insert(status.end(), result.Warnings.begin(), result.Warnings.end());
        Canopy->ShowFigures(CanopyColumnNames(result.Lai2000),
                            CanopyColumnValues(result, CanopyThreshold, std::nullopt, separator),
                            RingTableLines(result, separator), status);
        CanopyResult = std::move(result);
    } catch (const ECanopyError& e) {
        Canopy->ShowProblem(e.what());
    }
}

void TMainForm::CanopyCopyClick() {
    RefreshCanopy();
    if (CanopyResult)
        Dialogs.SetClipboardText(CanopyBlock(
            *CanopyResult, CanopyThreshold, FormatSettings().DecimalSeparator, CanopyCoveredShown));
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
