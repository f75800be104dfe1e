// SPDX-License-Identifier: MIT
#include "tools/batch/CanopyOptions.h"

#include "canopy/CanopyError.h"
#include "platform/Errors.h"
#include "platform/Format.h"
#include "tools/batch/BatchOptions.h"

#include <map>
#include <vector>

namespace zv::batch {

namespace {

double Number(const std::string& option, const std::string& text) {
    try {
        return StrToFloat(text, '.');
    } catch (const EConvertError&) {
        throw EUsageError(option + ": '" + text + "' is not a number");
    }
}

int Integer(const std::string& option, const std::string& text) {
    try {
        return StrToInt(text);
    } catch (const EConvertError&) {
        throw EUsageError(option + ": '" + text + "' is not an integer");
    }
}

bool IsNumber(const std::string* text) {
    if (!text)
        return false;
    try {
        StrToFloat(*text, '.');
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

TLensFunction ReadPolynomial(const std::string& option, const TOptionValues& values) {
    const std::string convention = values.Take(option);
    TLensVariable variable;
    if (convention == "rel")
        variable = TLensVariable::Relative;
    else if (convention == "rad")
        variable = TLensVariable::Radians;
    else
        throw EUsageError(option + ": '" + convention + "' is neither rad nor rel");
    std::vector<double> coefficients;
    while (coefficients.size() < 5 && IsNumber(values.Peek()))
        coefficients.push_back(Number(option, values.Take(option)));
    try {
        return TLensFunction::Polynomial(variable, coefficients);
    } catch (const ECanopyError& e) {
        throw EUsageError(option + ": " + e.what());
    }
}

} // namespace

TZoneSet TCanopyOptions::Zones() const {
    if (Lai2000)
        return Lai2000Rings(Segments);
    return EqualRings(RingStart.value_or(0.0), RingEnd, RingCount, Segments);
}

bool ReadThresholdMethod(const std::string& text, TCanopyOptions& o) {
    o.Method = ParseThresholdMethod(text);
    return o.Method.has_value();
}

bool ReadCanopyOption(const std::string& arg, const TOptionValues& values, TCanopyOptions& o) {
    using TReader = std::function<void()>;
    const std::map<std::string, TReader> readers = {
        {"--canopy", [&] { o.Columns = true; }},
        {"--gamma", [&] { o.Gamma = Number(arg, values.Take(arg)); }},
        {"--rings",
         [&] {
             o.RingStart = Number(arg, values.Take(arg));
             o.RingEnd = Number(arg, values.Take(arg));
             o.RingCount = Integer(arg, values.Take(arg));
         }},
        {"--segments", [&] { o.Segments = Integer(arg, values.Take(arg)); }},
        {"--lai2000", [&] { o.Lai2000 = true; }},
        {"--canopy-lens",
         [&] {
             if (o.LensGiven)
                 throw EUsageError(arg + ": only one lens function may be given");
             try {
                 o.Lens = TLensFunction::Named(values.Take(arg));
             } catch (const ECanopyError& e) {
                 throw EUsageError(arg + ": " + e.what());
             }
             o.LensGiven = true;
         }},
        {"--canopy-lens-poly",
         [&] {
             if (o.LensGiven)
                 throw EUsageError(arg + ": only one lens function may be given");
             o.Lens = ReadPolynomial(arg, values);
             o.LensGiven = true;
         }},
        {"--gap-fractions",
         [&] {
             o.GapFractionsDir = values.Take(arg);
             if (o.GapFractionsDir.empty())
                 throw EUsageError(arg + " needs a folder name");
         }},
    };
    const auto reader = readers.find(arg);
    if (reader == readers.end())
        return false;
    reader->second();
    return true;
}

void CheckCanopyOptions(const TCanopyOptions& o) {
    if (o.Gamma && !o.Method)
        throw EUsageError("--gamma needs --threshold otsu, isodata or minimum");
    const bool zonesGiven = o.RingStart || o.Lai2000 || o.LensGiven || o.Segments != 8;
    if (zonesGiven && !o.Analyses())
        throw EUsageError("--rings, --segments, --lai2000 and the lens options need --canopy "
                          "or --gap-fractions");
    if (o.Lai2000 && o.RingStart)
        throw EUsageError("--lai2000 and --rings choose different rings; give one of them");
    if (!o.Analyses())
        return;
    try {
        o.Lens.CheckIncreasing(o.Zones().Rings.back().To);
    } catch (const ECanopyError& e) {
        throw EUsageError(std::string(o.RingStart ? "--rings: "
                                      : o.Lai2000 ? "--lai2000: "
                                                  : "") +
                          e.what());
    }
}

std::string CanopyUsageText() {
    return "  --threshold otsu|isodata|minimum\n"
           "                         find each photograph's threshold on its own histogram\n"
           "  --gamma G              back-correct the histogram by gamma G first (one\n"
           "                         non-zero weight only)\n"
           "  --canopy               add threshold, le, l, lx, lxg1, lxg2, difn, mta, x\n"
           "  --rings START END N    N equal zenith rings from START to END degrees\n"
           "                         (default 0 70 7)\n"
           "  --segments N           azimuth segments per ring (default 8)\n"
           "  --lai2000              the LAI-2000 rings instead; adds lai2000, difn2000\n"
           "  --canopy-lens NAME     calibrated lens: FC-E8, Nikkor-10.5, FC-E9, Sigma-8,\n"
           "                         Nikkor-8, Nikkor-OP-10, Soligor, Raynox-CF185\n"
           "  --canopy-lens-poly rad|rel C1 [C2 ... C5]\n"
           "                         calibrated lens r/R = C1 u + C2 u^2 + ..., u the zenith\n"
           "                         in radians or divided by 90 degrees\n"
           "  --gap-fractions DIR    write each photograph's ring table DIR/NAME.gf.tsv\n";
}

} // namespace zv::batch
