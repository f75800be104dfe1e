// SPDX-License-Identifier: MIT
#pragma once

#include <QFrame>
#include <QWidget>

class QPainter;
class QScrollBar;

namespace zv {

class TMainForm;

// The design's font at a pixel height.
QFont PanelFont(int pixels);

// The window's client area below the menu bar: paints the image and passes
// resize, pointer and key events to the window's handlers. A photograph
// larger than the image area scrolls under it; the handlers then see every
// point as if the whole image were painted at the image origin, so the image
// coordinates they pass on are exact at every scroll position.
class TClientArea : public QWidget {
public:
    explicit TClientArea(TMainForm& form);

    // Shows the scroll bars that an image of this size needs (none when it
    // fits) and keeps the scroll position within their ranges.
    void FitScrollBars(int imageWidth, int imageHeight);
    // How far the image is scrolled: the image pixel at the image origin.
    QPoint ScrollOffset() const;
    // The part of the client area the image is painted in.
    QRect ImageArea() const;
    QScrollBar* HorizontalBar() const { return HBar; }
    QScrollBar* VerticalBar() const { return VBar; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The event's point as the handlers see it: unscrolled.
    QPoint Unscrolled(const QPointF& position) const;
    void PlaceScrollBars();

    TMainForm& Form;
    QScrollBar* HBar;
    QScrollBar* VBar;
    int ImageWidth = 0;
    int ImageHeight = 0;
};

// The flat left panel: pointer events on it stay there and never reach the
// client area's handlers.
class TPanel : public QFrame {
public:
    explicit TPanel(QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace zv
