// SPDX-License-Identifier: MIT
#pragma once

#include "app/Zenvale2Main.h"
#include "app/tests/MainFormTestAccess.h"
#include "app/tests/ScriptedDialogs.h"
#include "testsupport/WholeFile.h"

#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

class QAbstractButton;
class QAction;
class QLabel;
class QLineEdit;
class QScrollBar;

namespace zv::test {

// A started window on the offscreen platform with a scripted user, and a
// temporary folder for the photographs and files a test makes.
class TWindowTest : public ::testing::Test {
protected:
    // Photographs of this size show at 50 % as 600 x 400, so the default web
    // (centre 300, 300, radius 200, resize arrow at 530, 300) lies on the image.
    static constexpr int kPhotoWidth = 1200;
    static constexpr int kPhotoHeight = 800;

    void SetUp() override;
    void TearDown() override;

    std::string Path(const std::string& name) const;
    // A 24-bit BMP photograph whose pixel (x, y) is colour(x, y).
    std::string WritePhoto(const std::string& name, const std::function<QRgb(int, int)>& colour,
                           int width = kPhotoWidth, int height = kPhotoHeight);
    // An evenly white photograph: its black/white image is all sky.
    std::string WriteWhitePhoto(const std::string& name);
    // Chooses path in the open dialog.
    void Load(const std::string& path);
    void Click(QAbstractButton* button);
    void ClickMenu(QAction* action);
    void Type(QLineEdit* edit, const std::string& text);
    void MoveBar(QScrollBar* bar, int position);
    // Paints the client area as the screen would show it.
    QImage Paint();
    void Press(Qt::MouseButton button, int x, int y);
    void MoveTo(int x, int y);
    void Release(Qt::MouseButton button, int x, int y);
    TGridLoc GridLoc();
    // The window's controls, state and handlers.
    TMainFormTestAccess Win() const { return TMainFormTestAccess(*Form); }
    static std::string Text(const QLabel* label);
    static std::string Text(const QLineEdit* edit);

    // Presses key on the client area, as on the focused image.
    void KeyOnImage(Qt::Key key);

    QTemporaryDir Dir;
    TScriptedDialogs Dialogs;
    std::unique_ptr<TMainForm> Form;
    std::string Folder; // Dir's path with a trailing separator
};

} // namespace zv::test
