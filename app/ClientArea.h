#pragma once

#include <QFrame>
#include <QWidget>

class QPainter;

namespace zv {

class TMainForm;

// The design's font at a pixel height.
QFont PanelFont(int pixels);

// The window's client area below the menu bar: paints the image and passes
// resize and pointer events to the window's handlers.
class TClientArea : public QWidget {
public:
    explicit TClientArea(TMainForm& form);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TMainForm& Form;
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
