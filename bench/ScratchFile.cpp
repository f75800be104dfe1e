// SPDX-License-Identifier: MIT
#include "ScratchFile.h"

#include <QDir>
#include <QTemporaryFile>
#include <stdexcept>

// Opening the file makes Qt replace XXXXXX with a unique part and create it; with auto-removal off
// it stays on disk when the local object closes it.
std::string NewScratchFile(const std::string& stem, const std::string& suffix) {
    QTemporaryFile file(QDir::tempPath() + "/" + QString::fromStdString(stem) + "_XXXXXX" +
                        QString::fromStdString(suffix));
    file.setAutoRemove(false);
    if (!file.open())
        throw std::runtime_error("cannot create a scratch file in " +
                                 QDir::tempPath().toStdString());
    return file.fileName().toStdString();
}
