// SPDX-License-Identifier: MIT
#pragma once
// Mask shapes made and removed by pointing at the photograph: the window
// turns a drag or a click into one of these calls. Points are reduced-image
// pixels.

#include "web/PixelMask.h"

namespace zv {

class TGrid;

// The sector a drag from (x0, y0) to (x1, y1) spans under the web: the
// azimuths of the two points, the shorter way round, and their zeniths
// (clamped to 0..90), in the numbers the web's direction read-out shows:
// azimuths -180..180 (0 for south, + to east), to the tenth of a degree.
TMaskSector SectorFromDrag(const TGrid& grid, double x0, double y0, double x1, double y1);

// The disc a drag from its centre (x0, y0) to its rim (x1, y1) draws.
TMaskCircle CircleFromDrag(double x0, double y0, double x1, double y1);

// Whether the point (x, y) lies in the shape; sectors under the web.
bool SectorContains(const TMaskSector& sector, const TGrid& grid, double x, double y);
bool CircleContains(const TMaskCircle& circle, double x, double y);
bool PolygonContains(const TMaskPolygon& polygon, double x, double y);

// Removes the shape under (x, y): the last drawn circle, else polygon, else
// sector that holds the point, so that a small shape drawn inside a sector
// goes first. Whether one was removed.
bool RemoveShapeAt(TMaskShapes& shapes, const TGrid& grid, double x, double y);

// The shapes for the photograph reduced by factor more (0.5: half the
// pixels): circles and polygons stay on what they cover in the picture;
// sectors, which follow the web, stay as they are.
TMaskShapes ScaledMaskShapes(const TMaskShapes& shapes, double factor);

} // namespace zv
