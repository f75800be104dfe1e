// SPDX-License-Identifier: MIT
#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/QtUserDialogs.h"
#include "app/Zenvale2Main.h"

#include <iostream>

int main(int argc, char** argv) {
    if (const auto answer = zv::HelpOrVersionAnswer({argv + 1, argv + argc})) {
        std::cout << *answer;
        return 0;
    }
    if (const auto reason = zv::NoDisplayReason({argv + 1, argv + argc})) {
        std::cerr << "zenvale2: " << *reason << "\n";
        return 1;
    }
    // The image is painted pixel for pixel; the window is not rescaled for
    // the screen's density.
    if (qEnvironmentVariableIsEmpty("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    zv::TApplication app(argc, argv);
    std::string photo;
    try {
        // Qt has taken its own options out of argv.
        photo = zv::CommandLinePhoto({argv + 1, argv + argc});
    } catch (const zv::ECommandLineError& e) {
        std::cerr << "zenvale2: " << e.what() << "\n" << zv::CommandLineHelp();
        return 2;
    }
    zv::TQtUserDialogs dialogs;
    app.SetErrorReport(&dialogs);
    zv::TMainForm form(dialogs);
    dialogs.SetOwner(&form);
    form.show();
    if (!photo.empty())
        form.LoadImageFile(photo);
    const int result = app.exec();
    app.SetErrorReport(nullptr);
    return result;
}
