// SPDX-License-Identifier: MIT
#include "app/Application.h"
#include "platform/Environment.h"

#include <QSettings>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

// The window needs a widget application; the offscreen platform needs no display.
int main(int argc, char** argv) {
    zv::DefaultQtPlatformToOffscreen();
    zv::TApplication app(argc, argv);
    // The window keeps the last photograph folder in the user's Qt settings:
    // the tests keep theirs in a folder of their own.
    QTemporaryDir settingsDir;
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, settingsDir.path());
    app.setOrganizationName(QStringLiteral("Zenvale2 tests"));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
