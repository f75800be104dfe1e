// SPDX-License-Identifier: MIT
// The session's results table (menu Analysis): a row per Eval, removed,
// copied or saved on request; nothing of it is stored otherwise.
#include "app/Zenvale2Main.h"

#include "app/AppTexts.h"
#include "app/ResultsWindow.h"
#include "platform/FilePath.h"
#include "platform/Format.h"
#include "platform/TextFile.h"

#include <QDateTime>
#include <algorithm>

namespace zv {

namespace {

constexpr const char* kResultsExt = ".tsv";

} // namespace

// Must run before the other handlers here, which use Results without testing it. The window only
// displays rows and reports clicks; the rows themselves stay in ResultRows.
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

// Takes a snapshot of the evaluation and the settings behind it, so later changes to the web or
// the exposure do not alter the row. OpennessResult must be freshly evaluated and BWInfo must hold
// a value.
void TMainForm::AddResultRow() {
    TResultRow row;
    row.Photograph = ImageFileName;
    row.Time =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    row.Openness = OpennessResult;
    row.Exposure = *BWInfo;
    Sky->GetGridLoc(row.Web);
    row.Reduction = ReductionPercent;
    row.LensType = LensType;
    row.ViewAngle = ViewAngle;
    // The sun's figures are added only if they were computed for this photograph. The folder is
    // compared as well, since two folders may hold files of the same name.
    if (LastSun && LastSunPhotograph == ImageDir + ImageFileName)
        row.Sun = LastSun;
    row.UnknownPixels = Sky->HasUnknownPixels();
    ResultRows.push_back(row);
    // ResultRowKept runs parallel to ResultRows, index for index, so both must grow and shrink
    // together. False marks a row neither copied nor saved yet.
    ResultRowKept.push_back(false);
    Results->ShowRows(ResultRows);
}

// Erases from the back, which relies on ascending indices without duplicates. For {1, 3}, row 3
// goes first and row 1 keeps its place; from the front, the old row 3 would have moved to 2.
// Indices out of range are skipped.
void TMainForm::ResultsRemoveRows(const std::vector<int>& rows) {
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        if (*row >= 0 && size_t(*row) < ResultRows.size()) {
            ResultRows.erase(ResultRows.begin() + *row);
            ResultRowKept.erase(ResultRowKept.begin() + *row);
        }
    Results->ShowRows(ResultRows);
}

// A copied table counts as kept, like a saved one, so ConfirmUnsavedRows does not ask about its
// rows.
void TMainForm::ResultsCopyClick() {
    Dialogs.SetClipboardText(ResultTableText(ResultRows, kCrLf));
    ResultRowKept.assign(ResultRows.size(), true);
}

void TMainForm::ResultsSaveClick() {
    TFileDialogRequest request;
    request.Filter = "tsv files (*.tsv)|*.TSV";
    request.OverwritePrompt = true;
    request.Folder = ImageDir;
    // Dated, so that the next session's table does not land on this one's.
    request.FileName =
        "results-" + QDate::currentDate().toString(Qt::ISODate).toStdString() + kResultsExt;
    request.Title = "Save the results table...";
    const std::optional<std::string> chosen = Dialogs.SaveFileDialog(request);
    if (!chosen)
        return;
    const std::string fileName = ChangeFileExt(*chosen, kResultsExt);
    if (!ConfirmForcedName(*chosen, fileName))
        return;
    // The lines as zenvale2-batch writes its table: LF line ends.
    const bool saved = SaveResultFile(fileName, [&] {
        // Decided once for the whole table, so that the header and every row have the same
        // columns.
        const bool covered = ResultRowsCovered(ResultRows);
        TTextFileWriter file(fileName, TTextFileWriter::TLineEnd::Lf);
        file.WriteLine(ResultRowsHeader(covered));
        for (const TResultRow& row : ResultRows)
            file.WriteLine(ResultRowCells(row, covered));
        file.Close();
    });
    // After a failed write the marks stay as they were, and ConfirmUnsavedRows still asks.
    if (saved)
        ResultRowKept.assign(ResultRows.size(), true);
}

// Returns whether the caller may go on and lose the rows: nothing is unsaved, the save succeeded,
// or the user discarded them.
bool TMainForm::ConfirmUnsavedRows() {
    const auto unsaved = std::count(ResultRowKept.begin(), ResultRowKept.end(), false);
    if (unsaved == 0)
        return true;
    // The count is cast because "%d" takes an int, while std::count returns a wider type on 64-bit
    // platforms.
    const std::string text =
        Format("The results table has %d rows that were not saved. Save them?", int(unsaved));
    switch (Dialogs.MessageBox(text, kAppTitle, TMsgButtons::SaveDiscardCancel)) {
    case TMsgResult::Save:
        ResultsSaveClick();
        // A cancelled or failed save keeps the window and its rows.
        return std::count(ResultRowKept.begin(), ResultRowKept.end(), false) == 0;
    case TMsgResult::Discard:
        return true;
    // Cancel, like any answer other than Save or Discard, keeps the rows.
    default:
        return false;
    }
}

} // namespace zv
