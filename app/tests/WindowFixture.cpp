// SPDX-License-Identifier: MIT
#include "app/tests/WindowFixture.h"

#include "platform/Format.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTest>

namespace zv::test {

// Drives a real main window with synthetic mouse and key events and reads back its labels, grid
// and painted pixels. SetUp builds a fresh form around the scripted dialogs, so the helpers that
// touch the window work only between SetUp and TearDown. Mouse and key events for the image go to
// the client area, in that widget's own coordinates.
void TWindowTest::SetUp() {
    ASSERT_TRUE(Dir.isValid());
    Folder = Dir.path().toStdString() + "/";
    FormatSettings().DecimalSeparator = '.';
    // Every test starts as a first run: no folder remembered.
    QSettings().clear();
    Form = std::make_unique<TMainForm>(Dialogs);
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
}

void TWindowTest::TearDown() {
    Form.reset();
    // A test may change the separator, so it is put back for whatever runs next.
    FormatSettings().DecimalSeparator = '.';
}

std::string TWindowTest::Path(const std::string& name) const {
    return Folder + name;
}

std::string TWindowTest::WritePhoto(const std::string& name,
                                    const std::function<QRgb(int, int)>& colour, int width,
                                    int height) {
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, colour(x, y));
    const std::string path = Path(name);
    // ASSERT needs a void function, so a failed save is recorded and the path still returned.
    EXPECT_TRUE(image.save(QString::fromStdString(path), "BMP"));
    return path;
}

std::string TWindowTest::WriteWhitePhoto(const std::string& name) {
    return WritePhoto(name, [](int, int) { return qRgb(255, 255, 255); });
}

void TWindowTest::Load(const std::string& path) {
    // Queued before the click, since the click runs the handler that asks for a file.
    Dialogs.OpenAnswers.push_back(path);
    Click(Win().OpenFileBtn());
}

void TWindowTest::Click(QAbstractButton* button) {
    // A disabled button would swallow the click silently. Failure leaves only this helper; the
    // calling test runs on.
    ASSERT_TRUE(button->isEnabled()) << button->text().toStdString() << " is disabled";
    QTest::mouseClick(button, Qt::LeftButton);
}

void TWindowTest::ClickMenu(QAction* action) {
    QMenuBar* bar = Form->menuBar();
    const QRect place = bar->actionGeometry(action);
    // Without a place in the bar there is no centre to click.
    ASSERT_FALSE(place.isEmpty());
    QTest::mouseClick(bar, Qt::LeftButton, {}, place.center());
}

void TWindowTest::Type(QLineEdit* edit, const std::string& text) {
    edit->setFocus();
    edit->selectAll();
    // Clears the selection even when text is empty and keyClicks sends nothing.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QString::fromStdString(text));
}

void TWindowTest::MoveBar(QScrollBar* bar, int position) {
    // What a thumb drag does: the position changes and the change handler runs.
    bar->setSliderPosition(position);
}

QImage TWindowTest::Paint() {
    // One fixed format lets tests compare pixels whatever format the grab had.
    return Win().ClientArea()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void TWindowTest::Press(Qt::MouseButton button, int x, int y) {
    QTest::mousePress(Win().ClientArea(), button, {}, QPoint(x, y));
}

void TWindowTest::MoveTo(int x, int y) {
    QTest::mouseMove(Win().ClientArea(), QPoint(x, y));
}

void TWindowTest::Release(Qt::MouseButton button, int x, int y) {
    QTest::mouseRelease(Win().ClientArea(), button, {}, QPoint(x, y));
}

void TWindowTest::KeyOnImage(Qt::Key key) {
    QTest::keyClick(Win().ClientArea(), key);
}

TGridLoc TWindowTest::GridLoc() {
    TGridLoc loc;
    Win().SkyRef().GetGridLoc(loc);
    return loc;
}

std::string TWindowTest::Text(const QLabel* label) {
    return label->text().toStdString();
}

std::string TWindowTest::Text(const QLineEdit* edit) {
    return edit->text().toStdString();
}

} // namespace zv::test
