// SPDX-License-Identifier: MIT
#include "model/uSky.h"

#include "platform/Format.h"
#include "platform/TextFile.h"
#include "web/uCells.h"
#include "web/uGrid.h"

namespace zv {

void TSky::SaveCellOpenness(const std::string& fileName) {
    TTextFileWriter file(fileName);
    // The web always has 360 cells; the header states it as a fixed number.
    file.WriteLine(Format("%d%s%s", 360, "\t", "DIR"));
    for (int32_t i = 0; i < Grid->GetCellCount(); ++i) {
        const TPolar d = Grid->CellDirection(i);
        const TCell& cell = Cells->GetCell(i);
        if (!cell.HasOpenness()) {
            file.WriteLine(Format("%.2f%s%.2f%s", d.Zenith, "\t", d.Azimuth, "\tNA"));
            continue;
        }
        const double percent = cell.GetOpenness() * 100.0;
        file.WriteLine(Format("%.2f%s%.2f%s%.2f", d.Zenith, "\t", d.Azimuth, "\t", percent));
    }
    file.Close();
}

} // namespace zv
