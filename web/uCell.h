// SPDX-License-Identifier: MIT
#pragma once

#include "web/u3DGeometry.h"

namespace zv {

// One cell of the web: the unit vector of its centre and its openness.
class TCell {
public:
    void SetVector(const TVector3D& v) { Vector = v; }
    TVector3D GetVector() const { return Vector; }
    void SetOpenness(double openness) { Openness = openness; }
    double GetOpenness() const { return Openness; }
    // The share of the cell's pixels that are sky or canopy, 0..1; a cell
    // with none known has no openness.
    void SetKnown(double known) { Known = known; }
    double GetKnown() const { return Known; }
    bool HasOpenness() const { return Known > 0.0; }

private:
    TVector3D Vector;
    double Openness = 0.0; // sky pixels / known pixels of the cell, 0..1
    double Known = 1.0;
};

} // namespace zv
