// SPDX-License-Identifier: MIT
#pragma once

#include "image/uBW_Info.h"
#include "model/uSky.h"
#include "sun/uSunInfo.h"
#include "web/uGridLoc.h"

#include <optional>
#include <string>
#include <vector>

namespace zv {

// The cells of the results tables that zenvale2-batch prints and the
// window's results table saves: fields separated by one TAB, a header line
// naming them, numbers always with '.', percentages rounded as the window's
// results line rounds. Each function gives a run of fields without a leading
// or trailing TAB.

// "openness", "soc", "uoc" and their values in percent.
std::string OpennessHeader();
std::string OpennessCells(const TOpennessResult& result, int decimals);
// The share of the hemisphere the figures rest on, in percent: the cell of
// "covered", which tables have only where pixels may be unknown.
std::string CoveredCell(const TOpennessResult& result, int decimals);

// A sun day as a column-name suffix: the shortest latitude text that reads
// back as the same number, then month and day ("35.5_9_20").
std::string SunDayName(double latitude, int month, int day);

// "center_x", "center_y", "radius" and the web's values in pixels.
std::string WebCircleHeader();
std::string WebCircleCells(const TGridLoc& loc);

// One row of the window's results table: what one Eval gave and used.
struct TResultRow {
    std::string Photograph; // file name
    std::string Time;       // local time of the Eval, "YYYY-MM-DD hh:mm:ss"
    TOpennessResult Openness;
    TBW_Info Exposure;
    TGridLoc Web; // in pixels of the image reduced to Reduction percent
    int Reduction = 50;
    int LensType = 0;            // 0 equidistant, 1 equisolid angle, 2 orthogonal
    double ViewAngle = 180.0;    // degrees
    std::optional<TSunInfo> Sun; // when a track was drawn for the photograph
    bool UnknownPixels = false;  // a mask or unknown outside pixels at the Eval
};

// The window's table: header and rows, each line ended by lineEnd. With
// covered, "covered" follows "uoc" and "unknown" (the sun's minutes on
// unknown pixels) follows "penetration", as in zenvale2-batch's table; a
// table has them once any of its rows was evaluated with pixels that may be
// unknown, and each row gives its own figures then (100.0 where none was).
bool ResultRowsCovered(const std::vector<TResultRow>& rows);
std::string ResultRowsHeader(bool covered = false);
std::string ResultRowCells(const TResultRow& row, bool covered = false);
std::string ResultTableText(const std::vector<TResultRow>& rows, const std::string& lineEnd);

} // namespace zv
