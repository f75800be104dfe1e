// SPDX-License-Identifier: MIT
// Openness results panel: Eval, Copy and Save.. of the cell openness file.
#include "app/Zenvale2Main.h"

#include "app/AppTexts.h"
#include "platform/Errors.h"
#include "platform/FilePath.h"
#include "platform/Format.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <cmath>

namespace zv {

namespace {

// A figure with no known pixel to rest on reads NA.
std::string PercentText(double fraction) {
    // Fractions run on a scale where 1 is the whole: 0.2537 reads "25.4". The sign "%" is left to
    // the caller, as the copied line goes without it.
    return std::isnan(fraction) ? std::string("NA") : Format("%.1f", fraction * 100);
}

// The label is resized to the new text, which may be longer than the last one. An unknown figure
// shows as "NA%".
void SetPercentLabel(QLabel* label, double fraction) {
    label->setText(QString::fromStdString(PercentText(fraction) + "%"));
    label->adjustSize();
}

} // namespace

// The order matters: ShowOpenness fills OpennessResult, and AddResultRow then copies it into the
// new row.
void TMainForm::CalcOpnBtnClick() {
    Repaint();
    ShowOpenness();
    AddResultRow();
}

// Shared by Eval and Save.., so that the panel shows a fresh evaluation in both cases. The results
// table gets its row in CalcOpnBtnClick alone; saving a file adds none.
void TMainForm::ShowOpenness() {
    Repaint();
    Sky->Evaluate(OpennessResult);
    SetPercentLabel(MeanOpnLabel, OpennessResult.MeanOpenness);
    SetPercentLabel(SiteFctSOCLabel, OpennessResult.SiteFactorSOC);
    SetPercentLabel(SiteFctUOCLabel, OpennessResult.SiteFactorUOC);
    // Only where pixels are unknown: the share of the hemisphere behind them.
    OpennessGroupBox->setTitle(
        Sky->HasUnknownPixels() && OpennessResult.Covered < 1.0
            ? QString::fromStdString("Covered " + PercentText(OpennessResult.Covered) + "%")
            : QString());
    // Copy reads OpennessResult without evaluating, so the button is enabled once an evaluation
    // has filled it.
    CopyResultBtn->setEnabled(true);
}

// Builds one tab-separated line: the photograph's name, the mean openness, then the SOC and UOC
// site factors. A fifth column follows only where Covered is below 1, so a fully covered result
// keeps four.
void TMainForm::CopyResultBtnClick() {
    std::string line = Format("%s%s", ImageFileName, kTab);
    line += PercentText(OpennessResult.MeanOpenness) + kTab;
    line += PercentText(OpennessResult.SiteFactorSOC) + kTab;
    line += PercentText(OpennessResult.SiteFactorUOC);
    if (OpennessResult.Covered < 1.0) {
        // Two appends, clear of GCC 12's false -Wrestrict warning.
        line += kTab;
        line += PercentText(OpennessResult.Covered);
    }
    line += kCrLf;
    Dialogs.SetClipboardText(line);
}

void TMainForm::MakeOpnFileBtnClick() {
    const std::optional<std::string> chosen = ShowSaveDialog(
        "zvl files (*.zvl)|*.ZVL", ".zvl", "Save openness of all cells to a file...");
    if (!chosen)
        return;
    ShowOpenness();
    // A chosen "a.txt" becomes "a.zvl", a name the dialog's own overwrite prompt was not asked
    // about; ConfirmForcedName asks for it.
    const std::string fileName = ChangeFileExt(*chosen, ".zvl");
    if (!ConfirmForcedName(*chosen, fileName))
        return;
    SaveResultFile(fileName, [&] { Sky->SaveCellOpenness(fileName); });
}

// Proposes the photograph's own name with the given extension, in the photograph's folder: "p.jpg"
// with ".zvl" gives "p.zvl". The result is empty when no file was chosen, and callers then stop.
std::optional<std::string> TMainForm::ShowSaveDialog(const std::string& filter,
                                                     const std::string& ext,
                                                     const std::string& title) {
    TFileDialogRequest request;
    request.Filter = filter;
    request.OverwritePrompt = true;
    request.Folder = ImageDir;
    request.FileName = ChangeFileExt(ImageFileName, ext);
    request.Title = title;
    return Dialogs.SaveFileDialog(request);
}

// Only EInOutError is turned into a message and false; other exceptions pass through to the
// caller. ResultsSaveClick relies on the result to tell whether its rows were written.
bool TMainForm::SaveResultFile(const std::string& fileName, const std::function<void()>& write) {
    try {
        write();
        return true;
    } catch (const EInOutError& e) {
        Dialogs.MessageBox(fileName, kAppTitle, TMsgButtons::Ok, e.what());
        return false;
    }
}

// An unchanged name needs no second question, since the save dialog was requested with
// OverwritePrompt.
bool TMainForm::ConfirmForcedName(const std::string& chosen, const std::string& forced) {
    if (forced == chosen || !FileExists(forced))
        return true;
    return Dialogs.MessageBox(Format("%s already exists.\rDo you want to replace it?", forced),
                              "Confirm Save As", TMsgButtons::YesNo) == TMsgResult::Yes;
}

} // namespace zv
