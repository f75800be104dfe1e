// SPDX-License-Identifier: MIT
#include "platform/Environment.h"

#include <QGuiApplication>
#include <cstdlib>
#include <gtest/gtest.h>

// Text drawing needs a Qt Gui application; the offscreen platform needs no display.
int main(int argc, char** argv) {
    zv::DefaultQtPlatformToOffscreen();
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
