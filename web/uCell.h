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

private:
    TVector3D Vector;
    double Openness = 0.0; // sky pixels / all pixels of the cell, 0..1
};

} // namespace zv
