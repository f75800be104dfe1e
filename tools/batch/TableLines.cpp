// SPDX-License-Identifier: MIT
#include "tools/batch/TableLines.h"

#include "model/ResultColumns.h"
#include "platform/EscapeText.h"
#include "tools/batch/CameraColumns.h"

namespace zv::batch {

std::string TableHeader(const std::vector<TSunRequest>& suns, bool fitCircle) {
    std::string header = "file\t" + OpennessHeader();
    for (const TSunRequest& sun : suns) {
        const std::string day = SunDayName(sun.Latitude, sun.Month, sun.Day);
        header += "\tdaylength_" + day + "\tpenetration_" + day;
    }
    if (fitCircle)
        header += "\t" + WebCircleHeader();
    return header;
}

std::string TableLine(const std::string& name, const TPhotoResult& result, int decimals) {
    std::string line =
        EscapeControlCharacters(name) + "\t" + OpennessCells(result.Openness, decimals);
    for (const TSunResult& sun : result.Suns)
        line += "\t" + std::to_string(sun.DayLength) + "\t" + std::to_string(sun.Penetration);
    if (result.FittedWeb)
        line += "\t" + WebCircleCells(*result.FittedWeb);
    for (const std::string& column : result.Canopy.Columns)
        line += "\t" + column;
    for (const std::string& column : result.SeasonColumns)
        line += "\t" + column;
    if (result.Camera)
        line += CameraCells(*result.Camera);
    return line;
}

} // namespace zv::batch
