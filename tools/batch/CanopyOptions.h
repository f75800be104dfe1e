// SPDX-License-Identifier: MIT
#pragma once

#include "canopy/LensFunction.h"
#include "canopy/ThresholdMethods.h"
#include "canopy/ZoneSet.h"

#include <functional>
#include <optional>
#include <string>

namespace zv::batch {

// The canopy and automatic-threshold requests of a command line.
struct TCanopyOptions {
    std::optional<TThresholdMethod> Method; // --threshold otsu|isodata|minimum
    std::optional<double> Gamma;            // --gamma G
    bool Columns = false;                   // --canopy
    // --rings START END N, --segments N, --lai2000
    std::optional<double> RingStart;
    double RingEnd = 70.0;
    int RingCount = 7;
    int Segments = 8;
    bool Lai2000 = false;
    TLensFunction Lens; // --canopy-lens, --canopy-lens-poly
    bool LensGiven = false;
    std::string GapFractionsDir; // --gap-fractions DIR
    // --gap-fractions -: every photograph's rings in one table on standard
    // output, which then carries no other table.
    bool RingsToStandardOutput = false;
    // --decimals, when given: it governs the canopy figures too.
    std::optional<int> Decimals;

    bool Analyses() const { return Columns || !GapFractionsDir.empty() || RingsToStandardOutput; }
    TZoneSet Zones() const;
};

// The next argument, taken (throws EUsageError when there is none), and a
// look at it without taking it (null at the end).
struct TOptionValues {
    std::function<std::string(const std::string& option)> Take;
    std::function<const std::string*()> Peek;
};

// Reads a canopy option; false when arg is none of them. Throws EUsageError.
bool ReadCanopyOption(const std::string& arg, const TOptionValues& values, TCanopyOptions& o);
// The value of --threshold when it names a method; false for a number.
bool ReadThresholdMethod(const std::string& text, TCanopyOptions& o);
// Checks the options together once all are read. Throws EUsageError.
void CheckCanopyOptions(const TCanopyOptions& o);

// The help lines of the canopy options.
std::string CanopyUsageText();

} // namespace zv::batch
