// SPDX-License-Identifier: MIT
#include "app/Application.h"

#include "app/AppTexts.h"
#include "app/UserDialogs.h"

#include <cstdio>

namespace zv {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // Names the user's Qt settings, where the last photograph folder is kept.
    setOrganizationName(QString::fromLatin1(kAppTitle));
    setApplicationName(QString::fromLatin1(kAppTitle));
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        if (Dialogs)
            Dialogs->ShowError(e.what());
        else
            std::fprintf(stderr, "%s\n", e.what());
        return false;
    }
}

} // namespace zv
