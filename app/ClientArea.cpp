#include "app/ClientArea.h"

#include "app/Zenvale2Main.h"

#include <QMouseEvent>
#include <QPainter>

namespace zv {

TClientArea::TClientArea(TMainForm& form) : QWidget(&form), Form(form) {
    setMouseTracking(true);
}

void TClientArea::paintEvent(QPaintEvent* event) {
    Form.FormPaint(event);
}

void TClientArea::resizeEvent(QResizeEvent*) {
    Form.Guarded([this] { Form.FormResize(); });
}

void TClientArea::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    Form.Guarded([&] { Form.FormMouseDown(event->button(), p.x(), p.y()); });
}

void TClientArea::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    Form.Guarded([&] { Form.FormMouseMove(p.x(), p.y()); });
}

void TClientArea::mouseReleaseEvent(QMouseEvent*) {
    Form.Guarded([this] { Form.FormMouseUp(); });
}

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::NoFrame);
}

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
