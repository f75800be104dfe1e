// SPDX-License-Identifier: MIT
// Masks (menu Analysis): sectors, polygons and circles drawn on the
// photograph or erased from it, the hatching over the masked pixels, the
// photograph's zvl.mask line and NAME.mask.png, the folder's line, and
// whether the pixels off the image are unknown.
#include "app/Zenvale2Main.h"

#include "app/AppTexts.h"
#include "app/ClientArea.h"
#include "image/uPhotograph.h"
#include "platform/Bitmap.h"
#include "platform/Errors.h"
#include "platform/FilePath.h"
#include "settings/MaskFile.h"
#include "settings/SettingsFile.h"
#include "web/MaskDrawing.h"
#include "web/uGrid.h"

#include <QActionGroup>
#include <QMenu>
#include <QPainter>
#include <cmath>

namespace zv {

namespace {

// The hatching: lines one in four pixels across the diagonal over a tint,
// both visible on the colour photograph and on black and white.
const QRgb kHatchLine = qPremultiply(qRgba(255, 40, 0, 230));
const QRgb kHatchTint = qPremultiply(qRgba(255, 40, 0, 70));
const QColor kDrawingLine(255, 255, 0);

// A drag shorter than this, in pixels, is a click: it draws nothing.
constexpr int kLeastDrag = 3;
// A polygon's corner clicked this near the image's edge lies on the edge, so
// that a tripod leg's polygon reaches the frame and masks its last pixels.
constexpr int kEdgeSnap = 2;

std::string MaskImageOf(const std::string& photograph) {
    return ChangeFileExt(photograph, ".mask.png");
}

// Polygons count the pixel (x, y) as the square from (x, y) to (x + 1, y + 1):
// a click puts the corner at the pixel's centre, or on the edge near it.
double PolygonCoordinate(int pixel, int size) {
    if (pixel < kEdgeSnap)
        return 0.0;
    if (pixel >= size - kEdgeSnap)
        return double(size);
    return pixel + 0.5;
}

TMaskPoint PolygonCorner(const TBitmap& image, int x, int y) {
    return {PolygonCoordinate(x, image.Width()), PolygonCoordinate(y, image.Height())};
}

} // namespace

void TMainForm::CreateMaskItems() {
    MaskMenu = AnalysisMenu->addMenu(QStringLiteral("&Mask"));
    MaskSectors1 = AddAnalysisItem("Draw &sectors", &TMainForm::MaskToolClick, MaskMenu);
    MaskPolygons1 = AddAnalysisItem("Draw &polygons", &TMainForm::MaskToolClick, MaskMenu);
    MaskCircles1 = AddAnalysisItem("Draw &circles", &TMainForm::MaskToolClick, MaskMenu);
    MaskErase1 = AddAnalysisItem("&Erase shapes", &TMainForm::MaskToolClick, MaskMenu);
    auto* tools = new QActionGroup(this);
    tools->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction* tool : {MaskSectors1, MaskPolygons1, MaskCircles1, MaskErase1}) {
        tool->setCheckable(true);
        tools->addAction(tool);
    }
    MaskClear1 = AddAnalysisItem("C&lear the mask", &TMainForm::ClearMaskClick, MaskMenu);
    MaskMenu->addSeparator();
    MaskForFolder1 =
        AddAnalysisItem("Use for the whole &folder", &TMainForm::MaskForFolderClick, MaskMenu);
    OutsideUnknown1 =
        AddAnalysisItem("&Outside pixels are unknown", &TMainForm::OutsideUnknownClick, MaskMenu);
    OutsideUnknown1->setCheckable(true);
}

void TMainForm::MaskToolClick() {
    CancelMaskShape();
    MaskTool = MaskSectors1->isChecked()    ? TMaskTool::Sector
               : MaskPolygons1->isChecked() ? TMaskTool::Polygon
               : MaskCircles1->isChecked()  ? TMaskTool::Circle
               : MaskErase1->isChecked()    ? TMaskTool::Erase
                                            : TMaskTool::None;
    if (MaskTool == TMaskTool::None)
        Client->unsetCursor();
    else
        Client->setCursor(Qt::CrossCursor);
}

void TMainForm::ClearMaskClick() {
    CancelMaskShape();
    if (MaskShapes.Empty())
        return;
    MaskShapes = TMaskShapes();
    MaskEdited = true;
    Repaint();
}

void TMainForm::MaskForFolderClick() {
    CancelMaskShape();
    try {
        zv::SaveMask(ImageDir, kFolderMaskName, MaskShapesToStore());
    } catch (const std::exception& e) {
        Dialogs.ShowMessage(kMaskFileName, e.what());
    }
}

void TMainForm::OutsideUnknownClick() {
    Sky->SetOutsideUnknown(OutsideUnknown1->isChecked());
    Repaint();
}

bool TMainForm::MaskMouseDown(int ix, int iy) {
    MaskPointerX = ix;
    MaskPointerY = iy;
    switch (MaskTool) {
    case TMaskTool::None:
        return false;
    case TMaskTool::Sector:
    case TMaskTool::Circle:
        MaskDragging = true;
        MaskStartX = ix;
        MaskStartY = iy;
        break;
    case TMaskTool::Polygon:
        AddPolygonCorner(ix, iy);
        break;
    case TMaskTool::Erase:
        if (RemoveShapeAt(ShapesAtCurrentReduction(), Sky->GridRef(), ix, iy))
            MaskEdited = true;
        break;
    }
    Repaint();
    return true;
}

void TMainForm::MaskMouseMove(int ix, int iy) {
    MaskPointerX = ix;
    MaskPointerY = iy;
    if (MaskDragging || !PolygonPoints.empty())
        Repaint();
}

void TMainForm::MaskMouseUp() {
    if (!MaskDragging)
        return;
    MaskDragging = false;
    if (std::hypot(MaskPointerX - MaskStartX, MaskPointerY - MaskStartY) < kLeastDrag) {
        Repaint();
        return;
    }
    TMaskShapes& shapes = ShapesAtCurrentReduction();
    if (MaskTool == TMaskTool::Sector)
        shapes.Sectors.push_back(
            SectorFromDrag(Sky->GridRef(), MaskStartX, MaskStartY, MaskPointerX, MaskPointerY));
    else
        shapes.Circles.push_back(
            CircleFromDrag(MaskStartX, MaskStartY, MaskPointerX, MaskPointerY));
    MaskEdited = true;
    Repaint();
}

bool TMainForm::MaskDoubleClick(int ix, int iy) {
    if (MaskTool != TMaskTool::Polygon)
        return false;
    AddPolygonCorner(ix, iy);
    if (PolygonPoints.size() >= 3) {
        ShapesAtCurrentReduction().Polygons.push_back({PolygonPoints});
        MaskEdited = true;
    }
    PolygonPoints.clear();
    Repaint();
    return true;
}

void TMainForm::AddPolygonCorner(int ix, int iy) {
    // A double click's press and the double click itself place one corner.
    const TMaskPoint corner = PolygonCorner(Sky->PhotographRef().ColorImageRef(), ix, iy);
    if (PolygonPoints.empty() || !(PolygonPoints.back() == corner))
        PolygonPoints.push_back(corner);
}

TMaskShapes& TMainForm::ShapesAtCurrentReduction() {
    MaskShapes = ScaledMaskShapes(MaskShapes, ReductionPercent / double(MaskReduction));
    MaskReduction = ReductionPercent;
    return MaskShapes;
}

bool TMainForm::CancelMaskShape() {
    if (!MaskDragging && PolygonPoints.empty())
        return false;
    MaskDragging = false;
    PolygonPoints.clear();
    Repaint();
    return true;
}

void TMainForm::SyncMask() {
    if (!ImageLoaded)
        return;
    TMaskShapes shapes = ScaledMaskShapes(MaskShapes, ReductionPercent / double(MaskReduction));
    if (MaskDragging && MaskTool == TMaskTool::Sector)
        shapes.Sectors.push_back(
            SectorFromDrag(Sky->GridRef(), MaskStartX, MaskStartY, MaskPointerX, MaskPointerY));
    else if (MaskDragging)
        shapes.Circles.push_back(
            CircleFromDrag(MaskStartX, MaskStartY, MaskPointerX, MaskPointerY));
    if (PolygonPoints.size() >= 2) {
        TMaskPolygon drawing{PolygonPoints};
        drawing.Points.push_back(
            PolygonCorner(Sky->PhotographRef().ColorImageRef(), MaskPointerX, MaskPointerY));
        shapes.Polygons.push_back(drawing);
    }
    if (!(shapes == Sky->GetMaskShapes()))
        Sky->SetMaskShapes(shapes);
    // The mask image is read at the reduced image's pixels.
    if (!MaskImageFile.empty() && MaskImageReduction != ReductionPercent) {
        MaskImageReduction = ReductionPercent;
        Sky->LoadMaskImage(MaskImageFile);
    }
}

void TMainForm::PaintMask(QPainter& painter, QPoint origin, const QRect& exposed) {
    const TSampleRule rule = Sky->SampleRule();
    if (rule.Mask && !rule.Mask->Empty()) {
        const TPixelMask& mask = *rule.Mask;
        const QRect area = exposed.translated(-origin) & QRect(0, 0, mask.Width(), mask.Height());
        if (!area.isEmpty()) {
            if (MaskOverlay.width() < area.width() || MaskOverlay.height() < area.height())
                MaskOverlay = QImage(area.size().expandedTo(MaskOverlay.size()),
                                     QImage::Format_ARGB32_Premultiplied);
            for (int y = area.top(); y <= area.bottom(); ++y) {
                const uint8_t* in = mask.Row(y);
                auto* out = reinterpret_cast<QRgb*>(MaskOverlay.scanLine(y - area.top()));
                for (int x = area.left(); x <= area.right(); ++x)
                    out[x - area.left()] = !in[x] ? 0 : (x + y) % 4 == 0 ? kHatchLine : kHatchTint;
            }
            painter.drawImage(area.topLeft() + origin, MaskOverlay,
                              QRect(QPoint(0, 0), area.size()));
        }
    }
    if (PolygonPoints.empty())
        return;
    // The polygon's corners so far, and the side to the pointer.
    painter.setPen(QPen(kDrawingLine, 1));
    painter.setBrush(Qt::NoBrush);
    QPolygon line;
    for (const TMaskPoint& p : PolygonPoints)
        line << QPoint(int(p.X), int(p.Y)) + origin;
    line << QPoint(MaskPointerX, MaskPointerY) + origin;
    painter.drawPolyline(line);
}

void TMainForm::LoadPhotographMask() {
    CancelMaskShape();
    MaskShapes = TMaskShapes();
    MaskReduction = StoredLineReduction();
    MaskEdited = false;
    MaskImageFile.clear();
    Sky->ClearMaskImage();
    try {
        if (const std::optional<TMaskShapes> stored = FindMask(ImageDir, ImageFileName))
            MaskShapes = *stored;
    } catch (const std::exception& e) {
        // The photograph is shown without its mask; its line stays as it is
        // until a mask is drawn on it.
        Dialogs.ShowMessage(kMaskFileName, e.what());
    }
    const std::string image = MaskImageOf(ImageDir + ImageFileName);
    if (FileExists(image)) {
        try {
            MaskImageReduction = ReductionPercent;
            Sky->LoadMaskImage(image);
            MaskImageFile = image;
        } catch (const std::exception& e) {
            Sky->ClearMaskImage();
            Dialogs.ShowMessage(ExtractFileName(image), e.what());
        }
    }
    SyncMask();
}

int TMainForm::StoredLineReduction() const {
    try {
        const std::string ini = ImageDir + kSettingsFileName;
        if (FileExists(ini))
            if (const std::optional<std::string> line =
                    FindSettingsLine(ReadSettingsLines(ini), ImageFileName)) {
                TWindowSettings s = CurrentSettings();
                ApplySettingsFields(SplitSettingsFields(*line), s, nullptr);
                if (s.ReductionPercent > 0)
                    return s.ReductionPercent;
            }
    } catch (const std::exception&) {
        // An unreadable line is reported where it is read for the settings.
    }
    return ReductionPercent;
}

TMaskShapes TMainForm::MaskShapesToStore() const {
    return ScaledMaskShapes(MaskShapes, StoredLineReduction() / double(MaskReduction));
}

void TMainForm::SavePhotographMask() {
    if (!MaskEdited && StoredLineReduction() == MaskReduction)
        return;
    try {
        const TMaskShapes shapes = MaskShapesToStore();
        bool differs = MaskEdited;
        try {
            const std::optional<TMaskShapes> stored = FindMask(ImageDir, ImageFileName);
            differs = stored ? !(*stored == shapes) : !shapes.Empty();
        } catch (const EConvertError&) {
            // An unreadable line is replaced by a mask drawn here, and only then.
        }
        if (differs)
            zv::SaveMask(ImageDir, ImageFileName, shapes);
        MaskEdited = false;
    } catch (const std::exception& e) {
        // The window keeps the drawn mask; the old file is still whole.
        Dialogs.ShowMessage(kMaskFileName, e.what());
    }
}

} // namespace zv
