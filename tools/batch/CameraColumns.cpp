// SPDX-License-Identifier: MIT
#include "tools/batch/CameraColumns.h"

#include "platform/EscapeText.h"
#include "platform/Format.h"

namespace zv::batch {

namespace {

// Turns a camera record into TAB-led table cells and names the columns above them. Header and
// cells are built by separate functions, so the five names and the five values have to stay in the
// same order.
constexpr int kDegreeDecimals = 6;

void AddText(std::string& cells, const std::optional<std::string>& text) {
    cells += '\t';
    cells += text ? EscapeControlCharacters(*text) : std::string("NA");
}

void AddDegrees(std::string& cells, const std::optional<double>& degrees) {
    cells += '\t';
    cells += degrees ? FormatFixed(*degrees, kDegreeDecimals, '.') : std::string("NA");
}

} // namespace

std::string CameraHeader(const TCameraOptions& options) {
    return options.Exif ? "\texif_datetime\texif_latitude\texif_longitude\texif_camera\texif_lens"
                        : "";
}

// Does not look at the options: where CameraHeader gives "" the caller has to leave these cells
// out too.
std::string CameraCells(const TCameraRecord& record) {
    std::string cells;
    AddText(cells, record.DateTime);
    AddDegrees(cells, record.Latitude);
    AddDegrees(cells, record.Longitude);
    AddText(cells, record.Camera);
    AddText(cells, record.Lens);
    return cells;
}

} // namespace zv::batch
