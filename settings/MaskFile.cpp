// SPDX-License-Identifier: MIT
#include "settings/MaskFile.h"

#include "platform/Errors.h"
#include "platform/FilePath.h"
#include "platform/Format.h"
#include "settings/SettingsFile.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace zv {

namespace {

// Turns mask shapes into the fields of a mask line and back, and finds or stores the line of a
// photograph. Reading goes from the file's lines to TAB-separated fields, then to a kind word and
// its numbers; a field that does not fit raises EConvertError. FindMask prefers the photograph's
// own line and only then parses the folder's. SaveMask leaves locking and replacing the file to
// SaveFolderFileLine.
std::string Number(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// Expects the kind word to be taken from the stream already; field serves only the messages.
std::vector<double> Numbers(const std::string& field, std::istringstream& words) {
    std::vector<double> values;
    std::string word;
    while (words >> word) {
        double value = 0;
        try {
            value = StrToFloat(word, '.');
        } catch (const EConvertError&) {
            throw EConvertError("'" + word + "' in '" + field + "' is not a number");
        }
        // A NaN would slip through the order and sign checks in ParseMaskShapes, as its
        // comparisons are false.
        if (!std::isfinite(value))
            throw EConvertError("'" + word + "' in '" + field + "' is not a finite number");
        values.push_back(value);
    }
    return values;
}

TMaskShapes ShapesOfLine(const std::string& line) {
    return ParseMaskShapes(SplitSettingsFields(line));
}

} // namespace

// Writes sectors, then circles, then polygons, whatever their order was in the file; no shapes
// give an empty string.
std::string FormatMaskShapes(const TMaskShapes& shapes) {
    std::string text;
    const auto add = [&](const std::string& field) {
        if (!text.empty())
            text += '\t';
        text += field;
    };
    for (const TMaskSector& s : shapes.Sectors)
        add("sector " + Number(s.AzimuthFrom) + " " + Number(s.AzimuthTo) + " " +
            Number(s.ZenithFrom) + " " + Number(s.ZenithTo));
    for (const TMaskCircle& c : shapes.Circles)
        add("circle " + Number(c.X) + " " + Number(c.Y) + " " + Number(c.Radius));
    for (const TMaskPolygon& p : shapes.Polygons) {
        std::string field = "polygon";
        for (const TMaskPoint& point : p.Points)
            field += " " + Number(point.X) + " " + Number(point.Y);
        add(field);
    }
    return text;
}

TMaskShapes ParseMaskShapes(const std::vector<std::string>& fields, size_t firstField) {
    TMaskShapes shapes;
    for (size_t i = firstField; i < fields.size(); ++i) {
        std::istringstream words(fields[i]);
        std::string kind;
        words >> kind;
        const std::vector<double> v = Numbers(fields[i], words);
        // The count must fit the kind: "circle 1 2" ends in the error below, as does a polygon
        // with fewer than three points or an odd count.
        if (kind == "sector" && v.size() == 4) {
            // Only the zeniths need an order; azimuths may pass north, as in 350 to 10.
            if (v[2] > v[3])
                throw EConvertError("'" + fields[i] + "': the first zenith is beyond the second");
            shapes.Sectors.push_back({v[0], v[1], v[2], v[3]});
        } else if (kind == "circle" && v.size() == 3) {
            if (v[2] < 0)
                throw EConvertError("'" + fields[i] + "': the radius is negative");
            shapes.Circles.push_back({v[0], v[1], v[2]});
        } else if (kind == "polygon" && v.size() >= 6 && v.size() % 2 == 0) {
            TMaskPolygon polygon;
            for (size_t k = 0; k < v.size(); k += 2)
                polygon.Points.push_back({v[k], v[k + 1]});
            shapes.Polygons.push_back(std::move(polygon));
        } else {
            throw EConvertError("'" + fields[i] +
                                "' is none of: sector AZ1 AZ2 Z1 Z2, circle X Y R, polygon X1 Y1 "
                                "X2 Y2 X3 Y3 ...");
        }
    }
    return shapes;
}

std::optional<TMaskShapes> FindMask(const std::string& imageDir, const std::string& imageFileName) {
    const std::string fileName = imageDir + kMaskFileName;
    // A folder or a loop of links at this path goes on to ReadSettingsLines, which throws with the
    // reason.
    if (!FileExists(fileName) && SettingsFileOddity(fileName).empty())
        return std::nullopt;
    const std::vector<std::string> lines = ReadSettingsLines(fileName);
    // lines.size() means no "*" line so far. Only the index of the first one is kept, so a faulty
    // folder line does no harm to a photograph with its own.
    size_t folderLine = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> fields = SplitSettingsFields(lines[i]);
        if (fields.empty())
            continue;
        const bool own = fields[0] == imageFileName;
        if (!own) {
            if (fields[0] == kFolderMaskName && folderLine == lines.size())
                folderLine = i;
            continue;
        }
        try {
            return ParseMaskShapes(fields);
        } catch (const EConvertError& e) {
            // A faulty own line is an error and does not fall back to the folder's mask.
            throw EConvertError(fileName + ", line of " + imageFileName + ": " + e.what());
        }
    }
    if (folderLine == lines.size())
        return std::nullopt;
    try {
        return ShapesOfLine(lines[folderLine]);
    } catch (const EConvertError& e) {
        throw EConvertError(fileName + ", line " + std::string(kFolderMaskName) + ": " + e.what());
    }
}

// The older line of this name is dropped and the new one goes to the end of the file. A name alone
// is read back by FindMask as empty shapes, not as nullopt, which keeps the "*" line from
// applying.
void SaveMask(const std::string& imageDir, const std::string& imageFileName,
              const TMaskShapes& shapes) {
    const std::string fields = FormatMaskShapes(shapes);
    SaveFolderFileLine(imageDir, kMaskFileName, imageFileName,
                       fields.empty() ? imageFileName : imageFileName + "\t" + fields);
}

} // namespace zv
