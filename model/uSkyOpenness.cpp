// SPDX-License-Identifier: MIT
#include "model/uSky.h"

#include "image/uPhotograph.h"
#include "web/CellRowCounter.h"
#include "web/uCells.h"
#include "web/uGrid.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace zv {

namespace {

// Scale of the sky models; it cancels out of both site factors.
constexpr double kSkyIrradiance = 1000.0;

} // namespace

double TSky::SOCWeight(double zenith, double skyIrradiance) const {
    return ((CosDeg(zenith) * 2.0 + 1.0) * ((skyIrradiance * 9.0 / 7.0) / std::numbers::pi)) / 3.0;
}

double TSky::UOCWeight(double, double skyIrradiance) const {
    return skyIrradiance / std::numbers::pi;
}

void TSky::Evaluate(TOpennessResult& result, TRowFollower* beside,
                    const TCellRowCounter* cellRows) {
    const TVector3D zenithVector{0.0, 0.0, 1.0};
    const TSampleRule rule = SampleRule();
    const TBWImage& bw = Photograph->BWImageRef(); // built first: it may take beside too
    const TCellCountsOnImage* onImage =
        cellRows ? cellRows->CountsFor(*Grid, bw.Width(), bw.Height(), Photograph->BWImageVersion())
                 : nullptr;
    Grid->SampleCells(bw, *Cells, rule, beside, onImage);

    double sumOpen = 0.0;
    double numSOC = 0.0;
    double denSOC = 0.0;
    double numUOC = 0.0;
    double denUOC = 0.0;
    const int32_t n = Cells->GetCount();
    // Cells with no known pixel are left out and the weights renormalised
    // over the cells used; with every pixel known all cells are used.
    int32_t used = 0;
    double known = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        const TCell& cell = Cells->GetCell(i);
        known += cell.GetKnown();
        if (!cell.HasOpenness())
            continue;
        ++used;
        const double o = cell.GetOpenness();
        const double z = Grid->CellDirection(i).Zenith;
        sumOpen = sumOpen + o;
        const double cosine = DotProduct(cell.GetVector(), zenithVector);
        const double cS = cosine * SOCWeight(z, kSkyIrradiance);
        numSOC = numSOC + o * cS;
        denSOC = denSOC + cS;
        const double cU = cosine * UOCWeight(z, kSkyIrradiance);
        numUOC = numUOC + o * cU;
        denUOC = denUOC + cU;
    }
    if (used == 0) {
        const double na = std::numeric_limits<double>::quiet_NaN();
        result = {na, na, na, 0.0};
        return;
    }
    result.MeanOpenness = sumOpen / used;
    result.SiteFactorSOC = numSOC / denSOC;
    result.SiteFactorUOC = numUOC / denUOC;
    result.Covered = known / n;
}

} // namespace zv
