// SPDX-License-Identifier: MIT
// Season light (menu Analysis): the dialog that follows the current web,
// exposure and photograph, and the season's sun paths drawn while it is open.
#include "app/Zenvale2Main.h"

#include "app/ClientArea.h"
#include "app/SeasonChoice.h"
#include "app/SeasonDialog.h"
#include "model/SkySeason.h"
#include "platform/FilePath.h"
#include "platform/Format.h"
#include "season/SeasonTable.h"

#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

// What the dialog says of a setting it cannot compute with.
std::string ProblemText(const TSeasonProblem& problem) {
    static const char* const kNames[] = {
        "Latitude",       "From date", "To date",       "Kt", "Beam fraction", "Spectral fraction",
        "Transmissivity", "Elevation", "Solar constant"};
    return std::string(kNames[int(problem.Field)]) + ": " + problem.Reason + ".";
}

} // namespace

void TMainForm::SeasonLightClick() {
    if (!Season) {
        Season = new TSeasonDialog(this, {[this] { Guarded([this] { SeasonChanged(); }); },
                                          [this] { Guarded([this] { SeasonCopyClick(); }); },
                                          [this] { Guarded([this] { SeasonSaveClick(); }); },
                                          [this] { SeasonChanged(); }, [this] { Client->update(); },
                                          [this] { Guarded([this] { SeasonUseCameraClick(); }); }});
    }
    Season->OfferCameraDay(CameraRecord.Latitude || CameraRecord.Month);
    // The sun panel's latitude, as the user typed it, when it reads as one.
    TSeasonSettings settings = Season->isVisible() ? Season->Settings() : LoadSeasonChoice();
    try {
        settings.Latitude = StrToFloat(LatitudeEdit->text().toStdString());
    } catch (const std::exception&) {
    }
    Season->SetSettings(settings);
    Season->show();
    Season->raise();
    Season->activateWindow();
    SeasonStale = true;
    RefreshSeason();
    Client->update();
}

// Changes come in bursts, as for the canopy dialog: computed once, when the
// event loop serves the repaint.
void TMainForm::SeasonChanged() {
    SeasonStale = true;
    if (!Season || !Season->isVisible() || SeasonQueued)
        return;
    SeasonQueued = true;
    QTimer::singleShot(0, this, [this] {
        SeasonQueued = false;
        Guarded([this] { RefreshSeason(); });
    });
}

void TMainForm::RefreshSeason() {
    if (!Season || !Season->isVisible() || !SeasonStale)
        return;
    SeasonStale = false;
    SeasonShown = false;
    const TSeasonSettings settings = Season->Settings();
    if (const auto problem = CheckSeasonSettings(settings)) {
        Season->ShowProblem(ProblemText(*problem));
        Client->update();
        return;
    }
    SaveSeasonChoice(settings);
    SeasonSun.Prepare(settings);
    Client->update(); // the paths follow the dates and latitude
    if (!ImageLoaded) {
        Season->ShowProblem("No photograph is loaded.");
        return;
    }
    // The cells of an evaluation of the current black/white image and web.
    TOpennessResult openness;
    Sky->Evaluate(openness);
    ComputeSeasonLight(*Sky, SeasonSun, settings, openness, SeasonResult);
    SeasonSettings = settings;
    SeasonShown = true;
    // Where pixels may be unknown, the sun's minutes on them are counted
    // apart, shown, copied and saved as zenvale2-batch writes them.
    SeasonUnknown = Sky->HasUnknownPixels();
    const char separator = FormatSettings().DecimalSeparator;
    Season->ShowFigures(SeasonColumnValues(SeasonResult.Period, std::nullopt, separator),
                        SeasonResult.Days, settings.Units,
                        SeasonUnknown ? std::optional<int32_t>(SeasonResult.Period.UnknownMinutes)
                                      : std::nullopt);
    // Only where pixels are unknown: the share of the direct beam's weight
    // that falls on known ones.
    if (SeasonUnknown && SeasonResult.Period.Covered < 1.0)
        Season->ShowStatus("Direct light rests on " +
                           FormatFixed(SeasonResult.Period.Covered * 100, 1, separator) +
                           "% of the beam.");
}

void TMainForm::DrawSeasonPaths(TCanvas& canvas) {
    if (!Season || !Season->isVisible())
        return;
    const TSeasonSettings settings = Season->Settings();
    if (CheckSeasonSettings(settings))
        return;
    SeasonSun.Prepare(settings);
    zv::DrawSeasonPaths(Sky->GridRef(), SeasonSun, canvas);
}

void TMainForm::SeasonCopyClick() {
    RefreshSeason();
    if (SeasonShown)
        Dialogs.SetClipboardText(
            SeasonBlock(SeasonResult.Period, FormatSettings().DecimalSeparator, SeasonUnknown));
}

void TMainForm::SeasonSaveClick() {
    RefreshSeason();
    if (!SeasonShown)
        return;
    const std::optional<std::string> chosen =
        ShowSaveDialog("tsv files (*.tsv)|*.TSV", ".season.tsv", "Save the season's days...");
    if (!chosen)
        return;
    const std::string fileName = ChangeFileExt(*chosen, ".tsv");
    if (!ConfirmForcedName(*chosen, fileName))
        return;
    // The figures alone, kept should a message box let the dialog compute again.
    TSeasonResult result;
    result.Period = SeasonResult.Period;
    result.Days = SeasonResult.Days;
    const bool unknown = SeasonUnknown;
    SaveResultFile(fileName, [&] { WriteSeasonDays(fileName, result, std::nullopt, unknown); });
}

// The latitude the camera recorded, and the period of its one day: the
// light of the day the photograph was taken, to widen from there.
void TMainForm::SeasonUseCameraClick() {
    TSeasonSettings settings = Season->Settings();
    if (CameraRecord.Latitude)
        settings.Latitude = std::round(std::clamp(*CameraRecord.Latitude, -89.9, 89.9) * 10) / 10;
    if (CameraRecord.Month && CameraRecord.Day) {
        const TSeasonDate day{*CameraRecord.Month, *CameraRecord.Day};
        if (IsSeasonDate(day))
            settings.Start = settings.End = day;
    }
    Season->SetSettings(settings);
    SeasonChanged();
}

} // namespace zv
