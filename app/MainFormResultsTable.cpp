// SPDX-License-Identifier: MIT
// The session's results table (menu Analysis): a row per Eval, removed,
// copied or saved on request; nothing of it is stored otherwise.
#include "app/Zenvale2Main.h"

#include "app/AppTexts.h"
#include "app/ResultsWindow.h"
#include "platform/FilePath.h"
#include "platform/TextFile.h"

#include <QDateTime>

namespace zv {

namespace {

constexpr const char* kResultsExt = ".tsv";

} // namespace

void TMainForm::CreateResultsWindow() {
    Results = new TResultsWindow(
        this, {[this](std::vector<int> rows) { Guarded([&] { ResultsRemoveRows(rows); }); },
               [this] { Guarded([this] { ResultsCopyClick(); }); },
               [this] { Guarded([this] { ResultsSaveClick(); }); }});
    Results->ShowRows(ResultRows);
}

void TMainForm::ResultsTableClick() {
    Results->show();
    Results->raise();
    Results->activateWindow();
}

void TMainForm::AddResultRow() {
    TResultRow row;
    row.Photograph = ImageFileName;
    row.Time =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    row.Openness = OpennessResult;
    row.Exposure = *BWInfo;
    Sky->GetGridLoc(row.Web);
    if (LastSun && LastSunPhotograph == ImageDir + ImageFileName)
        row.Sun = LastSun;
    ResultRows.push_back(row);
    Results->ShowRows(ResultRows);
}

void TMainForm::ResultsRemoveRows(const std::vector<int>& rows) {
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        if (*row >= 0 && size_t(*row) < ResultRows.size())
            ResultRows.erase(ResultRows.begin() + *row);
    Results->ShowRows(ResultRows);
}

void TMainForm::ResultsCopyClick() {
    Dialogs.SetClipboardText(ResultTableText(ResultRows, kCrLf));
}

void TMainForm::ResultsSaveClick() {
    TFileDialogRequest request;
    request.Filter = "tsv files (*.tsv)|*.TSV";
    request.OverwritePrompt = true;
    request.Folder = ImageDir;
    request.FileName = std::string("results") + kResultsExt;
    request.Title = "Save the results table...";
    const std::optional<std::string> chosen = Dialogs.SaveFileDialog(request);
    if (!chosen)
        return;
    const std::string fileName = ChangeFileExt(*chosen, kResultsExt);
    if (!ConfirmForcedName(*chosen, fileName))
        return;
    // The lines as zenvale2-batch writes its table: LF line ends.
    SaveResultFile(fileName, [&] {
        TTextFileWriter file(fileName, TTextFileWriter::TLineEnd::Lf);
        file.WriteLine(ResultRowsHeader());
        for (const TResultRow& row : ResultRows)
            file.WriteLine(ResultRowCells(row));
        file.Close();
    });
}

} // namespace zv
