#include "app/Application.h"
#include "app/QtUserDialogs.h"
#include "app/Zenvale2Main.h"

int main(int argc, char** argv) {
    // The image is painted pixel for pixel; the window is not rescaled for
    // the screen's density.
    if (qEnvironmentVariableIsEmpty("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    zv::TApplication app(argc, argv);
    zv::TQtUserDialogs dialogs;
    app.SetErrorReport(&dialogs);
    zv::TMainForm form(dialogs);
    dialogs.SetOwner(&form);
    form.show();
    const int result = app.exec();
    app.SetErrorReport(nullptr);
    return result;
}
