// SPDX-License-Identifier: MIT
#include "app/ClientArea.h"

#include "app/Zenvale2Main.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>

namespace zv {

namespace {

// Passes painting and input on to the main window and scrolls an image that is larger than the
// area left for it. Pointer events are shifted by the scroll offset before the window's handlers
// see them, and those calls go through Form.Guarded. The two scroll bars hold the scroll position:
// the wheel only sets their values, and a changed value asks for a repaint. The image size given
// to FitScrollBars is kept, so that a resize can lay out the bars again.
constexpr int kScrollStep = 20;  // pixels per arrow click of a scroll bar
constexpr int kWheelNotch = 120; // angle units of one wheel notch
constexpr int kPixelsPerNotch = 3 * kScrollStep;

} // namespace

TClientArea::TClientArea(TMainForm& form)
    : QWidget(&form), Form(form), HBar(new QScrollBar(Qt::Horizontal, this)),
      VBar(new QScrollBar(Qt::Vertical, this)) {
    // Without tracking, moves would arrive only while a button is held down.
    setMouseTracking(true);
    // Focus by a click on the image or by Tab, after the whole panel.
    setFocusPolicy(Qt::StrongFocus);
    for (QScrollBar* bar : {HBar, VBar}) {
        bar->hide();
        bar->setRange(0, 0);
        bar->setSingleStep(kScrollStep);
        connect(bar, &QScrollBar::valueChanged, this, [this] { update(); });
    }
}

// A hidden bar counts as no scrolling. isVisible() is also false while the window itself is
// hidden, so the offset is zero then.
QPoint TClientArea::ScrollOffset() const {
    return QPoint(HBar->isVisible() ? HBar->value() : 0, VBar->isVisible() ? VBar->value() : 0);
}

QRect TClientArea::ImageArea() const {
    // The corner passed to QRect is included in it, hence the - 1: in a width of 800 without a bar
    // the last column is 799.
    const int right = VBar->isVisible() ? VBar->x() : width();
    const int bottom = HBar->isVisible() ? HBar->y() : height();
    return QRect(QPoint(TMainForm::kImageLeft, TMainForm::kImageTop),
                 QPoint(right - 1, bottom - 1));
}

void TClientArea::FitScrollBars(int imageWidth, int imageHeight) {
    ImageWidth = std::max(0, imageWidth);
    ImageHeight = std::max(0, imageHeight);
    PlaceScrollBars();
}

void TClientArea::PlaceScrollBars() {
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int areaWidth = width() - TMainForm::kImageLeft;
    const int areaHeight = height() - TMainForm::kImageTop;
    // One bar takes room from the other direction and may make it needed too.
    bool horizontal = ImageWidth > areaWidth;
    bool vertical = ImageHeight > areaHeight;
    // With a 500 x 400 area, 15-pixel bars and a 490 x 450 image, only the height is too large at
    // first. The vertical bar leaves 485 columns, so the horizontal one is needed too, and the
    // ranges become 0 to 5 and 0 to 65.
    horizontal = ImageWidth > areaWidth - (vertical ? extent : 0);
    vertical = ImageHeight > areaHeight - (horizontal ? extent : 0);
    // At least 1, so that a tiny window doesn't give a bar a negative length or page step.
    const int viewWidth = std::max(1, areaWidth - (vertical ? extent : 0));
    const int viewHeight = std::max(1, areaHeight - (horizontal ? extent : 0));
    HBar->setGeometry(TMainForm::kImageLeft, height() - extent, viewWidth, extent);
    VBar->setGeometry(width() - extent, TMainForm::kImageTop, extent, viewHeight);
    HBar->setRange(0, horizontal ? ImageWidth - viewWidth : 0);
    VBar->setRange(0, vertical ? ImageHeight - viewHeight : 0);
    HBar->setPageStep(viewWidth);
    VBar->setPageStep(viewHeight);
    HBar->setVisible(horizontal);
    VBar->setVisible(vertical);
}

QPoint TClientArea::Unscrolled(const QPointF& position) const {
    const QPoint p = position.toPoint();
    // Points left of or above the image area stay off the image.
    const QPoint offset = ScrollOffset();
    // With the image scrolled 100 pixels, a press 30 pixels into the area is passed on as 130
    // pixels into the image. Each axis is tested on its own.
    return QPoint(p.x() < TMainForm::kImageLeft ? p.x() : p.x() + offset.x(),
                  p.y() < TMainForm::kImageTop ? p.y() : p.y() + offset.y());
}

void TClientArea::paintEvent(QPaintEvent* event) {
    Form.FormPaint(event);
    if (!hasFocus() || ImageWidth <= 0 || ImageHeight <= 0)
        return;
    // Reached by Tab too, the focused image shows a focus frame just
    // outside the visible part of it, in the margin before the image origin.
    const QRect area = ImageArea();
    const QRect shown(area.topLeft(),
                      QSize(std::min(area.width(), ImageWidth - ScrollOffset().x()),
                            std::min(area.height(), ImageHeight - ScrollOffset().y())));
    // An outline only: a style's focus frame may tint what it surrounds.
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
    painter.setBrush(Qt::NoBrush);
    // drawRect ends one pixel beyond the rectangle's width, so this leaves a gap of one pixel on
    // each side: for image columns 10 to 109 the lines are at 8 and 111.
    painter.drawRect(shown.adjusted(-2, -2, 1, 1));
}

void TClientArea::resizeEvent(QResizeEvent*) {
    // The bars are placed first, so that FormResize finds ImageArea and ScrollOffset already right
    // for the new size.
    PlaceScrollBars();
    Form.Guarded([this] { Form.FormResize(); });
}

void TClientArea::mousePressEvent(QMouseEvent* event) {
    const QPoint p = Unscrolled(event->position());
    Form.Guarded([&] { Form.FormMouseDown(event->button(), p.x(), p.y()); });
}

void TClientArea::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = Unscrolled(event->position());
    Form.Guarded([&] { Form.FormMouseMove(p.x(), p.y()); });
}

void TClientArea::mouseReleaseEvent(QMouseEvent*) {
    Form.Guarded([this] { Form.FormMouseUp(); });
}

void TClientArea::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint p = Unscrolled(event->position());
    bool handled = false;
    Form.Guarded([&] { handled = Form.FormDoubleClick(event->button(), p.x(), p.y()); });
    // Otherwise a second press, as Qt's default has it.
    if (!handled)
        mousePressEvent(event);
}

void TClientArea::wheelEvent(QWheelEvent* event) {
    QPoint delta = event->angleDelta();
    // Shift turns the wheel sideways, as in most programs.
    if (event->modifiers() & Qt::ShiftModifier)
        delta = QPoint(delta.y(), delta.x());
    // A notch of 120 units moves 60 pixels, and a fine step of 30 moves 15; multiplying before
    // dividing keeps such steps from becoming 0. setValue stops at the ends, and a bar that isn't
    // needed has the range 0 to 0.
    HBar->setValue(HBar->value() - delta.x() * kPixelsPerNotch / kWheelNotch);
    VBar->setValue(VBar->value() - delta.y() * kPixelsPerNotch / kWheelNotch);
    event->accept();
}

void TClientArea::keyPressEvent(QKeyEvent* event) {
    const int step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
    int dx = 0, dy = 0, dr = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        dx = -step;
        break;
    case Qt::Key_Right:
        dx = step;
        break;
    case Qt::Key_Up:
        dy = -step;
        break;
    case Qt::Key_Down:
        dy = step;
        break;
    // The equals key counts as plus, so no Shift is needed where both share a key. Shift doesn't
    // enlarge this step.
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        dr = 1;
        break;
    case Qt::Key_Minus:
        dr = -1;
        break;
    // If there was nothing to drop, the base class gets the key, so that Escape can still act
    // elsewhere.
    case Qt::Key_Escape: {
        bool dropped = false;
        Form.Guarded([&] { dropped = Form.FormEscape(); });
        if (!dropped)
            QWidget::keyPressEvent(event);
        return;
    }
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    Form.Guarded([&] { Form.WebKeyStep(dx, dy, dr); });
}

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::NoFrame);
}

// An event left unaccepted would go on to the parent widget. Double clicks end here too, since
// QWidget's default handler for them calls this one.
void TPanel::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void TPanel::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

void TPanel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

} // namespace zv
