// SPDX-License-Identifier: MIT
#include "tools/batch/MaskOptions.h"

#include "image/ImageCircle.h"
#include "image/uPhotograph.h"
#include "model/uSky.h"
#include "platform/Bitmap.h"
#include "platform/Errors.h"
#include "platform/FilePath.h"
#include "platform/Format.h"
#include "settings/MaskFile.h"
#include "tools/batch/BatchOptions.h"
#include "web/uGrid.h"

#include <cmath>

namespace zv::batch {

namespace {

// Text that parses to an infinity or NaN drops out of the try block and reaches the same throw as
// text that does not parse at all, so callers get only finite values.
double Number(const std::string& option, const std::string& text) {
    try {
        const double value = StrToFloat(text, '.');
        if (std::isfinite(value))
            return value;
    } catch (const EConvertError&) {
    }
    throw EUsageError(option + ": '" + text + "' is not a number");
}

// The photograph's extension is replaced, not appended to: plot7.jpg gives plot7.mask.png, and a
// plot7.bmp in the same folder shares that mask.
std::string MaskImageOf(const std::string& path) {
    return ChangeFileExt(path, ".mask.png");
}

} // namespace

// Nothing is taken from values until arg has matched, so on false the caller can still offer the
// argument to another reader. Values already stored in o stay there when a later option throws.
bool ReadMaskOption(const std::string& arg, const TOptionValues& values, TMaskOptions& o) {
    if (arg == "--outside") {
        const std::string text = values.Take(arg);
        if (text != "canopy" && text != "unknown")
            throw EUsageError("--outside: '" + text + "' is neither canopy nor unknown");
        o.OutsideUnknown = text == "unknown";
    } else if (arg == "--mask-sector") {
        TMaskSector s;
        // Each value is taken in a statement of its own because the order of the takes is the
        // order on the command line: AZ1, AZ2, Z1, Z2.
        s.AzimuthFrom = Number(arg, values.Take(arg));
        s.AzimuthTo = Number(arg, values.Take(arg));
        s.ZenithFrom = Number(arg, values.Take(arg));
        s.ZenithTo = Number(arg, values.Take(arg));
        // Only the zeniths must be in order. Azimuths run clockwise from the first to the second,
        // so 350 to 10 is a valid sector across 0. Equal zeniths pass.
        if (s.ZenithFrom > s.ZenithTo)
            throw EUsageError("--mask-sector: the first zenith is beyond the second");
        o.Shapes.Sectors.push_back(s);
    } else if (arg == "--mask-image") {
        // A repeated --mask-image replaces the earlier name, whereas sectors add up. An empty name
        // is refused because ApplyMask reads an empty MaskImage as the option not being given.
        o.MaskImage = values.Take(arg);
        if (o.MaskImage.empty())
            throw EUsageError("--mask-image needs a file name");
    } else if (arg == "--full-frame") {
        o.FullFrame = true;
    } else {
        return false;
    }
    return true;
}

// Existence is all that is tested; neither file is opened or read here.
bool HasFolderMask(const std::string& path) {
    return FileExists(ExtractFilePath(path) + kMaskFileName) || FileExists(MaskImageOf(path));
}

void ApplyMask(const TMaskOptions& o, const std::string& path, TSky& sky) {
    if (o.FullFrame) {
        // The frame's centre, and 90 degrees at half its diagonal less two
        // pixels, as hemispheR sets a full frame: 0.1 degree at the horizon,
        // and the same web gives the same figures in both.
        const TBitmap& image = sky.PhotographRef().ColorImageRef();
        // Starting from the web's current location lets KeepCenter and KeepRadius hold on to what
        // was set before, each on its own.
        TGridLoc loc = sky.GridRef().GetGridLoc();
        if (!o.KeepCenter) {
            loc.CenterX = image.Width() / 2;
            loc.CenterY = image.Height() / 2;
        }
        if (!o.KeepRadius)
            loc.Radius = FullFrameRadius(image.Width(), image.Height());
        sky.SetGridLoc(loc);
    }
    sky.SetOutsideUnknown(o.OutsideUnknown);
    // A copy, because o serves the whole run: one photograph's own shapes must not carry over to
    // the next.
    TMaskShapes shapes = o.Shapes;
    if (const std::optional<TMaskShapes> own =
            FindMask(ExtractFilePath(path), ExtractFileName(path))) {
        shapes.Sectors.insert(shapes.Sectors.end(), own->Sectors.begin(), own->Sectors.end());
        shapes.Circles.insert(shapes.Circles.end(), own->Circles.begin(), own->Circles.end());
        shapes.Polygons.insert(shapes.Polygons.end(), own->Polygons.begin(), own->Polygons.end());
    }
    sky.SetMaskShapes(shapes);
    // Unlike the shapes, which are joined, a mask image given for the run takes the place of the
    // photograph's own. It is loaded without looking whether it exists, so that a wrong name is
    // not passed over silently; the file beside the photograph is optional.
    const std::string image = !o.MaskImage.empty() ? o.MaskImage : MaskImageOf(path);
    if (!o.MaskImage.empty() || FileExists(image))
        sky.LoadMaskImage(image);
}

std::string MaskUsageText() {
    return "  --outside canopy|unknown\n"
           "                         pixels of the web off the image count as canopy\n"
           "                         (default) or are left out of every figure\n"
           "  --mask-sector AZ1 AZ2 Z1 Z2\n"
           "                         leave out azimuths AZ1 clockwise to AZ2 at zeniths\n"
           "                         Z1 to Z2, degrees in the web's directions\n"
           "                         (repeatable; added to the folder's zvl.mask)\n"
           "  --mask-image FILE      leave out the black pixels of FILE, a PNG of the\n"
           "                         photograph's size (default: NAME.mask.png beside it)\n"
           "  --full-frame           the web of a full-frame fisheye: the frame's centre,\n"
           "                         90 degrees at half the frame's diagonal less 2 pixels\n"
           "                         (--center and --radius still apply)\n"
           "  With a mask or --outside unknown the column covered gives the share of the\n"
           "  hemisphere the figures rest on, canopy_covered that of the canopy zones'\n"
           "  solid angle, season_covered that of the season's beam weight, and the sun\n"
           "  days and the season count their minutes on unknown pixels apart; NA where\n"
           "  no pixel is known. Under --outside unknown the pixels beyond half the view\n"
           "  angle (a lens of a narrower field) are unknown too.\n";
}

} // namespace zv::batch
