// SPDX-License-Identifier: MIT
// Pointer interaction on the painted image: moving, resizing and turning the
// web with the left button, the sky direction with the right.
#include "app/Zenvale2Main.h"

#include "app/AppTexts.h"
#include "platform/Format.h"

namespace zv {

// The right and bottom bounds are exclusive: with a width of 800, image x runs from 0 to 799.
bool TMainForm::IsInImage(int x, int y) const {
    return x >= kImageLeft && x < kImageLeft + ImageWidth && y >= kImageTop &&
           y < kImageTop + ImageHeight;
}

// x and y count from the window, ix and iy from the image's corner. The tests run in order of
// priority: a press on the resize handle resizes even where it also lies in the circle, and one
// press starts one kind of drag at most.
void TMainForm::FormMouseDown(Qt::MouseButton button, int x, int y) {
    const int ix = x - kImageLeft;
    const int iy = y - kImageTop;
    if (button == Qt::LeftButton) {
        // MaskMouseDown returns true while a mask tool is chosen, which keeps the press from also
        // moving the web.
        if (!IsInImage(x, y) || MaskMouseDown(ix, iy))
            return;
        if (Sky->IsOnResizeHandle(ix, iy)) {
            ResizingWeb = true;
            LastX = x;
            LastY = y;
        } else if (Sky->IsOnNorthMark(ix, iy)) {
            // No start point is stored: PointNorthTo takes the pointer's position itself, not a
            // difference.
            TurningNorth = true;
        } else if (Sky->IsInCircle(ix, iy)) {
            MovingWeb = true;
            LastX = x;
            LastY = y;
        }
    } else if (button == Qt::RightButton) {
        if (!Sky->IsInCircle(ix, iy))
            return;
        TPolar p;
        Sky->DirectionAt(ix, iy, p);
        const std::string text =
            Format("Zenith %.1f%sAzimuth %.1f%s", p.Zenith, kCrLf, Normalize180(p.Azimuth), kCrLf) +
            "(0 for S, + to E)";
        Dialogs.MessageBox(text, "Direction", TMsgButtons::Ok);
    }
}

void TMainForm::FormMouseMove(int x, int y) {
    // Moves outside the image leave LastX and LastY alone, so a drag that leaves at x 100 and
    // returns at 130 catches up with one step of 30.
    if (!IsInImage(x, y))
        return;
    MaskMouseMove(x - kImageLeft, y - kImageTop);
    if (MovingWeb) {
        Sky->MoveWeb(x - LastX, y - LastY);
        // Each move passes on only its own step: from 100 to 104 to 109 gives 4, then 5.
        LastX = x;
        LastY = y;
        Repaint();
    } else if (ResizingWeb) {
        // Only the horizontal movement changes the size.
        Sky->ResizeWeb(x - LastX);
        LastX = x;
        LastY = y;
        Repaint();
    } else if (TurningNorth) {
        Sky->PointNorthTo(x - kImageLeft, y - kImageTop);
        Repaint();
    }
}

// No position is tested, so a release outside the image ends the drag too.
void TMainForm::FormMouseUp() {
    MaskMouseUp();
    if (MovingWeb)
        MovingWeb = false;
    else if (ResizingWeb)
        ResizingWeb = false;
    else if (TurningNorth)
        TurningNorth = false;
}

bool TMainForm::FormDoubleClick(Qt::MouseButton button, int x, int y) {
    return button == Qt::LeftButton && IsInImage(x, y) &&
           MaskDoubleClick(x - kImageLeft, y - kImageTop);
}

// True tells the caller that a mask shape in progress was dropped; a drag of the web goes on.
bool TMainForm::FormEscape() {
    return CancelMaskShape();
}

} // namespace zv
