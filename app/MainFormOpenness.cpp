// SPDX-License-Identifier: MIT
// Openness results panel: Eval, Copy and Save.. of the cell openness file.
#include "app/Zenvale2Main.h"

#include "app/AppTexts.h"
#include "platform/Errors.h"
#include "platform/FilePath.h"
#include "platform/Format.h"

#include <QLabel>
#include <QPushButton>

namespace zv {

namespace {

void SetPercentLabel(QLabel* label, double fraction) {
    label->setText(QString::fromStdString(Format("%.1f%s", fraction * 100, "%")));
    label->adjustSize();
}

} // namespace

void TMainForm::CalcOpnBtnClick() {
    Repaint();
    ShowOpenness();
    AddResultRow();
}

void TMainForm::ShowOpenness() {
    Repaint();
    Sky->Evaluate(OpennessResult);
    SetPercentLabel(MeanOpnLabel, OpennessResult.MeanOpenness);
    SetPercentLabel(SiteFctSOCLabel, OpennessResult.SiteFactorSOC);
    SetPercentLabel(SiteFctUOCLabel, OpennessResult.SiteFactorUOC);
    CopyResultBtn->setEnabled(true);
}

void TMainForm::CopyResultBtnClick() {
    std::string line = Format("%s%s", ImageFileName, kTab);
    line += Format("%.1f%s", OpennessResult.MeanOpenness * 100, kTab);
    line += Format("%.1f%s", OpennessResult.SiteFactorSOC * 100, kTab);
    line += Format("%.1f%s", OpennessResult.SiteFactorUOC * 100, kCrLf);
    Dialogs.SetClipboardText(line);
}

void TMainForm::MakeOpnFileBtnClick() {
    const std::optional<std::string> chosen = ShowSaveDialog(
        "zvl files (*.zvl)|*.ZVL", ".zvl", "Save openness of all cells to a file...");
    if (!chosen)
        return;
    ShowOpenness();
    const std::string fileName = ChangeFileExt(*chosen, ".zvl");
    if (!ConfirmForcedName(*chosen, fileName))
        return;
    SaveResultFile(fileName, [&] { Sky->SaveCellOpenness(fileName); });
}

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

bool TMainForm::SaveResultFile(const std::string& fileName, const std::function<void()>& write) {
    try {
        write();
        return true;
    } catch (const EInOutError& e) {
        Dialogs.MessageBox(fileName, kAppTitle, TMsgButtons::Ok, e.what());
        return false;
    }
}

bool TMainForm::ConfirmForcedName(const std::string& chosen, const std::string& forced) {
    if (forced == chosen || !FileExists(forced))
        return true;
    return Dialogs.MessageBox(Format("%s already exists.\rDo you want to replace it?", forced),
                              "Confirm Save As", TMsgButtons::YesNo) == TMsgResult::Yes;
}

} // namespace zv
