// SPDX-License-Identifier: MIT
#include "platform/Environment.h"
#include "platform/Errors.h"
#include "platform/EscapeText.h"
#include "platform/Format.h"
#include "tools/batch/BatchOptions.h"
#include "tools/batch/BatchRunner.h"
#include "tools/batch/StandardOutput.h"
#include "tools/batch/TableFile.h"

#include <QGuiApplication>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>

#ifndef ZV_VERSION
#define ZV_VERSION "unknown"
#endif

using namespace zv::batch;

namespace {

// Qt's own notes (such as a missing runtime folder on a server) would mix into
// the tool's error lines, which say only what failed for which photograph.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::cerr << message.toStdString() << "\n";
}

} // namespace

int main(int argc, char** argv) {
    TBatchOptions options;
    try {
        options = ParseBatchOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const EUsageError& e) {
        std::cerr << "zenvale2-batch: " << zv::EscapeControlCharacters(e.what()) << "\n"
                  << ShortUsageText();
        return kExitUsage;
    }
    if (options.Help) {
        std::cout << UsageText();
        return kExitOk;
    }
    if (options.Version) {
        std::cout << "zenvale2-batch " << ZV_VERSION << "\n";
        return kExitOk;
    }

    // The web's texts in the overlays need Qt Gui's fonts; no display is used.
    std::unique_ptr<QGuiApplication> app;
    if (!options.OverlayDir.empty()) {
        zv::DefaultQtPlatformToOffscreen();
        qInstallMessageHandler(QuietQtMessages);
        static int qtArgc = 1;
        static char* qtArgv[] = {argv[0], nullptr};
        app = std::make_unique<QGuiApplication>(qtArgc, qtArgv);
    }
    // Past a file-size limit a write fails with its reason, as on a full
    // disk, instead of ending the process (a signal only POSIX systems have).
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // Read the locale once here: the workers only read it afterwards.
    zv::FormatSettings();

    try {
        if (options.OutputFile.empty()) {
            TStandardOutput out;
            const int status = RunBatch(options, out.Stream(), std::cerr, zv::IsTerminal(stderr));
            out.Finish();
            return status;
        }
        TTableFile file(options.OutputFile);
        if (!options.Canopy.RingsToStandardOutput) {
            const int status = RunBatch(options, file.Stream(), std::cerr, zv::IsTerminal(stderr));
            file.Commit();
            return status;
        }
        // The table of figures to the file, the rings to standard output.
        TStandardOutput out;
        const TRunOutputs outputs{&file.Stream(), zv::EscapeControlCharacters(options.OutputFile),
                                  &out.Stream()};
        const int status = RunBatch(options, outputs, std::cerr, zv::IsTerminal(stderr));
        file.Commit();
        try {
            out.Finish();
        } catch (const zv::EInOutError& e) {
            std::cerr << "standard output: cannot write: " << e.Reason() << "\n";
            return kExitFailed;
        }
        return status;
    } catch (const zv::EInOutError& e) {
        const std::string output =
            options.OutputFile.empty() ? "standard output" : options.OutputFile;
        std::cerr << zv::EscapeControlCharacters(output + ": cannot write: " + e.Reason()) << "\n";
        return kExitFailed;
    }
}
