// SPDX-License-Identifier: MIT
#include "tools/batch/CanopyColumns.h"

#include "canopy/CanopyAnalysis.h"
#include "image/uPhotograph.h"
#include "model/uSky.h"
#include "tools/batch/BatchAnalysis.h"

namespace zv::batch {

TCanopyPhotoResult AnalyseCanopyOfPhotograph(const TCanopyOptions& options,
                                             const TWindowSettings& settings,
                                             const std::string& path, TSky& sky) {
    TCanopyPhotoResult result;
    TBW_Info info = settings.BWInfo;
    if (options.Method) {
        const TAutoThresholdResult chosen =
            AutoThreshold(sky.GridRef(), sky.PhotographRef().ColorImageRef(), info, *options.Method,
                          options.Gamma);
        info.SetValues(chosen.Threshold(), info.GetRedWeight(), info.GetGreenWeight(),
                       info.GetBlueWeight());
        sky.ApplyBWInfo(info);
    }
    if (!options.Analyses()) {
        if (options.Method)
            result.Columns = {ThresholdText(info.GetThreshold(), '.')};
        return result;
    }
    const TCanopyResult canopy = AnalyseCanopy(sky.GridRef(), sky.PhotographRef().BWImageRef(),
                                               options.Zones(), options.Lens);
    result.Warnings = canopy.Warnings;
    if (options.Columns)
        result.Columns = CanopyColumnValues(canopy, info.GetThreshold(), options.Decimals, '.');
    else if (options.Method)
        result.Columns = {ThresholdText(info.GetThreshold(), '.')};
    if (!options.GapFractionsDir.empty())
        WriteResultFile(ResultFilePath(options.GapFractionsDir, path, ".gf.tsv"),
                        [&](const std::string& name) { WriteRingTable(name, canopy, '.'); });
    return result;
}

std::string CanopyHeader(const TCanopyOptions& options) {
    std::vector<std::string> names;
    if (options.Columns)
        names = CanopyColumnNames(options.Lai2000);
    else if (options.Method)
        names = {"threshold"};
    std::string header;
    for (const std::string& name : names)
        header += "\t" + name;
    return header;
}

} // namespace zv::batch
