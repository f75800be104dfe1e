// SPDX-License-Identifier: MIT
#include "tools/batch/CanopyColumns.h"

#include "canopy/CanopyAnalysis.h"
#include "canopy/CanopyReport.h"
#include "image/uPhotograph.h"
#include "model/uSky.h"
#include "platform/Format.h"
#include "platform/RowFollower.h"
#include "tools/batch/BatchAnalysis.h"

#include <exception>
#include <optional>

namespace zv::batch {

namespace {

// Runs task on follower's thread while this thread runs other; returns once
// both are done, with what task threw thrown here.
template <class TOther>
void RunAlongside(TRowFollower& follower, const std::function<void()>& task, TOther&& other) {
    // Holds what task threw, since an exception cannot leave the follower's thread for this one by
    // itself. It is read only after the scope below has closed.
    std::exception_ptr failure;
    const auto once = [&task, &failure](int, int) {
        try {
            task();
        } catch (...) {
            failure = std::current_exception();
        }
    };
    {
        // The task is handed over as if it were the work on one row; the row range passed to once
        // is ignored. If other throws, the scope still closes before once and failure are
        // destroyed, and other's exception is the one the caller gets.
        const TRowFollowerScope running(follower, once);
        follower.RowsReady(1);
        other();
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

TCanopyPhotoResult AnalyseCanopyOfPhotograph(const TCanopyOptions& options,
                                             const TWindowSettings& settings,
                                             const std::string& path, TSky& sky,
                                             const TSkyHistogramRows* histogramRows, bool covered,
                                             TRowFollower* follower,
                                             const std::function<void()>& alongside) {
    TCanopyPhotoResult result;
    // A copy, so that the automatic threshold can replace the value while settings stays as given.
    TBW_Info info = settings.BWInfo;
    // Three decimals like the bar, unless a finer source's level lies between
    // its positions: then as many as keep that level.
    int thresholdDecimals = 3;
    if (options.Method) {
        const TPhotograph& photograph = sky.PhotographRef();
        const TSampleImage& samples = photograph.HighPrecisionSamples();
        const TSampleRule rule = sky.SampleRule();
        std::optional<TAutoThresholdResult> gathered;
        // The gathered histogram is chosen from the colour image, so it is passed over when the
        // photograph has high-precision samples. When it yields nothing, AutoThreshold below does
        // the work.
        if (histogramRows && samples.Values.empty())
            gathered =
                histogramRows->Choose(sky.GridRef(), photograph.ColorImageRef(), *options.Method);
        const TAutoThresholdResult chosen =
            gathered ? *gathered
            : samples.Values.empty()
                ? AutoThreshold(sky.GridRef(), photograph.ColorImageRef(), info, *options.Method,
                                options.Gamma, rule.Mask)
                : AutoThreshold(sky.GridRef(), samples, info, *options.Method, options.Gamma,
                                photograph.IsLinear(), rule.Mask);
        if (chosen.GammaSkipped)
            result.Warnings.push_back("a linear source takes no gamma back-correction (gamma 1)");
        thresholdDecimals = chosen.ThresholdDecimals;
        info.SetValues(chosen.Threshold(), info.GetRedWeight(), info.GetGreenWeight(),
                       info.GetBlueWeight());
        // Has to come before the sample rule and the black/white image are fetched below, so that
        // the count and alongside both work with the new threshold.
        sky.ApplyBWInfo(info);
    }
    const std::string threshold = FormatFixed(info.GetThreshold(), thresholdDecimals, '.');
    // With no analysis the threshold is the only possible column, and only when a method chose it.
    // alongside still has to run, because the caller hands that work over in every case.
    if (!options.Analyses()) {
        if (options.Method)
            result.Columns = {threshold};
        if (alongside)
            alongside();
        return result;
    }
    // Built here, the mask and the black/white image are only read from now on.
    const TSampleRule rule = sky.SampleRule();
    // The share is a column of the table, so a run that wants only ring tables does not have it
    // counted.
    const bool coveredColumn = covered && options.Columns;
    const TBWImage& bw = sky.PhotographRef().BWImageRef();
    TCanopyResult canopy;
    const auto count = [&] {
        canopy = AnalyseCanopy(sky.GridRef(), bw, options.Zones(), options.Lens, rule.Mask,
                               coveredColumn);
    };
    // Both sides only read the sky here; canopy is written by count on this thread alone. Without
    // a follower the same two steps run one after the other.
    if (follower && alongside) {
        RunAlongside(*follower, alongside, count);
    } else {
        count();
        if (alongside)
            alongside();
    }
    result.Warnings.insert(result.Warnings.end(), canopy.Warnings.begin(), canopy.Warnings.end());
    if (options.Columns) {
        result.Columns = CanopyColumnValues(canopy, info.GetThreshold(), options.Decimals, '.');
        // The first column is the threshold. The text made above replaces it, so that it keeps its
        // own decimals whatever options.Decimals says: 0.5 with three decimals stays 0.500 beside
        // figures rounded to two.
        result.Columns.front() = threshold;
        if (coveredColumn)
            result.Columns.push_back(CanopyCoveredText(canopy, options.Decimals, '.'));
    } else if (options.Method) {
        result.Columns = {threshold};
    }
    if (!options.GapFractionsDir.empty())
        WriteResultFile(ResultFilePath(options.GapFractionsDir, path, ".gf.tsv"),
                        [&](const std::string& name) { WriteRingTable(name, canopy, '.'); });
    if (options.RingsToStandardOutput) {
        result.RingLines = RingTableLines(canopy, '.');
        // The first line is the header; without it the lines of several photographs can follow one
        // another in a single table.
        result.RingLines.erase(result.RingLines.begin());
    }
    return result;
}

// Has to branch as AnalyseCanopyOfPhotograph does, or values would stand under the wrong names:
// covered adds a name only together with options.Columns, and a method without them leaves the
// threshold alone.
std::string CanopyHeader(const TCanopyOptions& options, bool covered) {
    std::vector<std::string> names;
    if (options.Columns) {
        names = CanopyColumnNames(options.Lai2000);
        if (covered)
            names.push_back("canopy_covered");
    } else if (options.Method)
        names = {"threshold"};
    std::string header;
    for (const std::string& name : names)
        header += "\t" + name;
    return header;
}

} // namespace zv::batch
