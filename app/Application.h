// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>

namespace zv {

class TUserDialogs;

// The application object. An error that escapes an event handler is shown by
// the default error report and the program goes on; none reaches Qt's loop.
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    // Where the default error report shows its messages (not owned).
    void SetErrorReport(TUserDialogs* dialogs) { Dialogs = dialogs; }
    bool notify(QObject* receiver, QEvent* event) override;

private:
    TUserDialogs* Dialogs = nullptr;
};

} // namespace zv
