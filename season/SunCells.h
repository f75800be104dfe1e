// SPDX-License-Identifier: MIT
#pragma once

#include "web/CellClassifier.h"
#include "web/uGrid.h"

#include <array>
#include <cstdint>

namespace zv {

// The cell that the openness sampling gives the image point of a sun
// minute, or -1 when the point lies outside the web's circle.
//
// The point is the truncation of the exact point at distance rho from the
// centre in the direction of the sun's azimuth, so it lies within sqrt(2)
// pixels of it. Where that exact point is farther than that from every ring
// boundary, from the circle and from its ring's sector boundaries, the
// pixel's cell is the exact point's, read off rho and the azimuth without
// arc functions; any other point goes through the cell classifier.
class TSunCellFinder {
public:
    explicit TSunCellFinder(const TGrid& grid);

    // (x, y): the image point; rho and azimuth: the distance and the sun's
    // azimuth it was projected from.
    int32_t CellOf(int32_t x, int32_t y, double rho, double azimuth) const {
        if (UseFast && rho > kMinRho && rho < FastRadius) {
            const int32_t cell = FastCell(rho, azimuth);
            if (cell >= 0)
                return cell;
        }
        return ExactCell(x, y);
    }

private:
    static constexpr double kMinRho = 8.0;
    int32_t FastCell(double rho, double azimuth) const;
    int32_t ExactCell(int32_t x, int32_t y) const;

    const TGrid& Grid;
    TCellClassifier Classifier;
    TGridLoc Loc;
    bool UseFast = false;
    double FastRadius = 0.0; // below it the point lies inside the circle
    std::array<double, TGrid::kRingCount> OuterRadius{};
    std::array<double, TGrid::kRingCount> SectorsPerDegree{};
};

} // namespace zv
