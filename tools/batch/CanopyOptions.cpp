// SPDX-License-Identifier: MIT
#include "tools/batch/CanopyOptions.h"

#include "canopy/CanopyError.h"
#include "tools/batch/BatchOptions.h"
#include "tools/batch/OptionNumbers.h"

#include <charconv>
#include <map>
#include <vector>

namespace zv::batch {

namespace {

// Gammas of cameras and screens lie near 2.2; far outside this range the
// corrected histogram is a step at one end.
constexpr double kMinGamma = 0.1;
// Both ends are allowed. The range is also written out in the error text of --gamma and in the
// help, which have to change with it.
constexpr double kMaxGamma = 10.0;

// Whether text is a number in the C library's syntax, finite or not.
bool ReadsAsNumber(const std::string& text) {
    // std::from_chars accepts no leading plus sign, so one is skipped. An empty text or a lone "+"
    // then leaves first equal to last and is refused below.
    const char* first = text.data() + (text.starts_with('+') ? 1 : 0);
    const char* last = text.data() + text.size();
    double value = 0.0;
    const std::from_chars_result read = std::from_chars(first, last, value);
    // The whole text has to be used up, so 2.5x is no number. 1e999 is one, although no double can
    // hold it: out of range still means that the form was right.
    return read.ptr == last && first != last &&
           (read.ec == std::errc() || read.ec == std::errc::result_out_of_range);
}

// Takes the convention, then the coefficients that follow it. "rad 0.6 0.1 photos" gives two
// coefficients and leaves photos to be read as a path.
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
    // Each value is looked at before it is taken, so the first one that is no coefficient stays in
    // place for the next reader.
    while (coefficients.size() < 5 && IsNumber(values.Peek()))
        coefficients.push_back(ReadNumber(option, values.Take(option)));
    // What follows the coefficients is a path, unless it reads as a number
    // to the C library (nan, inf, a sixth coefficient): such a path was
    // surely meant as a coefficient.
    if (const std::string* next = values.Peek(); next && ReadsAsNumber(*next)) {
        if (coefficients.size() == 5)
            throw EUsageError(option + ": at most five coefficients, and '" + *next +
                              "' reads as a sixth (write a path like it as ./" + *next + ")");
        throw EUsageError(option + ": '" + *next + "' is not a finite number");
    }
    // The core's error does not know the command line; it is passed on as a usage error that names
    // the option.
    try {
        return TLensFunction::Polynomial(variable, coefficients);
    } catch (const ECanopyError& e) {
        throw EUsageError(option + ": " + e.what());
    }
}

} // namespace

// The segments apply to either kind of ring. RingStart is empty until --rings is given and then
// counts as 0, so the default 0 70 7 makes rings ten degrees wide.
TZoneSet TCanopyOptions::Zones() const {
    if (Lai2000)
        return Lai2000Rings(Segments);
    return EqualRings(RingStart.value_or(0.0), RingEnd, RingCount, Segments);
}

// o.Method is overwritten even when text names no method, so after false it is empty, whatever an
// earlier call had set.
bool ReadThresholdMethod(const std::string& text, TCanopyOptions& o) {
    o.Method = ParseThresholdMethod(text);
    return o.Method.has_value();
}

bool ReadCanopyOption(const std::string& arg, const TOptionValues& values, TCanopyOptions& o) {
    using TReader = std::function<void()>;
    // Built anew on each call, because the readers refer to this call's arg, values and o. A
    // reader runs only once its name is found, so an unknown option takes no value.
    const std::map<std::string, TReader> readers = {
        {"--canopy", [&] { o.Columns = true; }},
        {"--gamma",
         [&] {
             const std::string text = values.Take(arg);
             o.Gamma = ReadNumber(arg, text);
             // Written as a negated range so that a NaN, which fails both comparisons, would be
             // refused too.
             if (!(*o.Gamma >= kMinGamma && *o.Gamma <= kMaxGamma))
                 throw EUsageError(arg + ": '" + text + "' is outside 0.1 to 10");
         }},
        {"--rings",
         [&] {
             // Separate statements fix the order START, END, N; as arguments of one call they
             // could be taken in any order. How the three fit together is left to
             // CheckCanopyOptions, which builds the zones.
             o.RingStart = ReadNumber(arg, values.Take(arg));
             o.RingEnd = ReadNumber(arg, values.Take(arg));
             o.RingCount = ReadInteger(arg, values.Take(arg));
         }},
        {"--segments",
         [&] {
             const std::string text = values.Take(arg);
             o.Segments = ReadInteger(arg, text);
             if (o.Segments < 1 || o.Segments > kMaxSegments)
                 throw EUsageError(arg + ": '" + text + "' is not within 1.." +
                                   std::to_string(kMaxSegments));
         }},
        {"--lai2000", [&] { o.Lai2000 = true; }},
        {"--canopy-lens",
         [&] {
             // Both lens options share LensGiven, so a second lens is refused whichever option
             // came first, even if it names the same lens.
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
             const std::string folder = values.Take(arg);
             if (folder.empty())
                 throw EUsageError(arg + " needs a folder name");
             // As for --files-from; a folder named - is ./-.
             o.RingsToStandardOutput = folder == "-";
             o.GapFractionsDir = o.RingsToStandardOutput ? std::string() : folder;
         }},
    };
    const auto reader = readers.find(arg);
    if (reader == readers.end())
        return false;
    reader->second();
    return true;
}

// Meant for the time when all options are read, since their order is free: --gamma may stand
// before the --threshold it needs.
void CheckCanopyOptions(const TCanopyOptions& o) {
    if (o.Gamma && !o.Method)
        throw EUsageError("--gamma needs --threshold otsu, isodata or minimum");
    // RingStart is tested for being given, not for its value, so --rings 0 60 6 counts. Segments
    // are compared with the default: --segments 12 without an analysis is an error, --segments 8
    // passes unnoticed.
    const bool zonesGiven = o.RingStart || o.Lai2000 || o.LensGiven || o.Segments != 8;
    if (zonesGiven && !o.Analyses())
        throw EUsageError("--rings, --segments, --lai2000 and the lens options need --canopy "
                          "or --gap-fractions");
    if (o.Lai2000 && o.RingStart)
        throw EUsageError("--lai2000 and --rings choose different rings; give one of them");
    if (!o.Analyses())
        return;
    try {
        // The lens has to increase as far as the end of the last ring, the outermost zenith that
        // the zones use. Building the zones is inside the try as well, so that an ECanopyError
        // from either step becomes a usage error.
        o.Lens.CheckIncreasing(o.Zones().Rings.back().To);
    } catch (const ECanopyError& e) {
        // The prefix names the option that chose the rings. With the default rings there is none
        // to name, and the message stands alone.
        throw EUsageError(std::string(o.RingStart ? "--rings: "
                                      : o.Lai2000 ? "--lai2000: "
                                                  : "") +
                          e.what());
    }
}

// The defaults and limits are plain text here (0 70 7, 8 segments, gamma 0.1 to 10) and have to be
// kept in step with the values in the code.
std::string CanopyUsageText() {
    return "  --threshold otsu|isodata|minimum\n"
           "                         find each photograph's threshold on its own histogram\n"
           "  --gamma G              back-correct the histogram by gamma G (0.1 to 10)\n"
           "                         first (one non-zero weight only)\n"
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
           "  --gap-fractions DIR    write each photograph's ring table DIR/NAME.gf.tsv\n"
           "  --gap-fractions -      write every photograph's rings as one table to\n"
           "                         standard output instead (file, ring, then the\n"
           "                         columns of NAME.gf.tsv; --format applies); the\n"
           "                         table of figures then goes only to --output FILE\n";
}

} // namespace zv::batch
