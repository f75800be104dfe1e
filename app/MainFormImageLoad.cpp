// SPDX-License-Identifier: MIT
// Load Image: the open dialog and taking over a new photograph.
#include "app/Zenvale2Main.h"

#include "app/AppTexts.h"
#include "app/ClientArea.h"
#include "image/uPhotograph.h"
#include "platform/FilePath.h"
#include "platform/Format.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QSettings>
#include <QTimer>

namespace zv {

namespace {

constexpr const char* kLastFolderKey = "LastImageFolder";

// Where the open dialog starts before any photograph is loaded: the folder
// of the last photograph loaded, in this run or an earlier one.
std::string LastImageFolder() {
    return QSettings().value(QLatin1String(kLastFolderKey)).toString().toLocal8Bit().toStdString();
}

void RememberImageFolder(const std::string& folder) {
    QSettings().setValue(QLatin1String(kLastFolderKey), QString::fromLocal8Bit(folder));
}

// The one local photograph file that a drag carries, or empty.
std::string DraggedPhotograph(const QMimeData* mime) {
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1 || !mime->urls()[0].isLocalFile())
        return {};
    const std::string path = mime->urls()[0].toLocalFile().toLocal8Bit().toStdString();
    return IsPhotographFileName(path) ? path : std::string();
}

} // namespace

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    if (!DraggedPhotograph(event->mimeData()).empty())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
    const std::string path = DraggedPhotograph(event->mimeData());
    if (path.empty())
        return;
    event->acceptProposedAction();
    // Loaded once the drop has finished: a failure's message box must not
    // keep the program the file came from waiting.
    QTimer::singleShot(0, this, [this, path] { Guarded([&] { LoadImageFile(path); }); });
}

void TMainForm::OpenFileBtnClick() {
    TFileDialogRequest request;
    // Every extension a photograph reads, in its list's order.
    std::string patterns;
    for (const PhotographExtension& extension : PhotographExtensions)
        patterns += (patterns.empty() ? "*" : ";*") + std::string(extension.Extension);
    request.Filter = "Photographs|" + patterns;
    request.MustExist = true;
    request.Title = "Load image file of hemispherical photo...";
    request.Folder = ImageLoaded ? ImageDir : LastImageFolder();
    const std::optional<std::string> chosen = Dialogs.OpenFileDialog(request);
    if (!chosen)
        return;
    LoadImageFile(*chosen);
}

void TMainForm::LoadImageFile(const std::string& fileName) {
    try {
        // A refused file leaves the window as it was, the previous image current.
        if (!IsPhotographFileName(fileName)) {
            Dialogs.ShowMessage(Format("Invalid file <%s>", fileName));
        } else {
            Sky->PhotographRef().SetRawReading(ChosenRawReading());
            Sky->LoadPhotograph(fileName);
            if (ImageLoaded) {
                SaveSettings();
                SavePhotographMask();
            }
            ImageLoaded = true;
            Sky->SetReduction(ReductionPercent);
            ThresholdBarChange();
            ImageDir = ExtractFilePath(fileName);
            ImageFileName = ExtractFileName(fileName);
            ShowingBW = false;
            WebVisible = false;
            // A new photograph starts at its top left, not where the last was.
            Client->HorizontalBar()->setValue(0);
            Client->VerticalBar()->setValue(0);
            EnableButtons();
            ClearOpennessLabels();
            ClearSunLabels();
            setWindowTitle(QString::fromLocal8Bit(Format(kCaptionFormat, ImageFileName)));
            MarkSettingsShown();
            LoadPhotographMask();
            RememberImageFolder(ImageDir);
            ShowCameraRecord();
        }
    } catch (const std::exception& e) {
        Dialogs.MessageBox(ExtractFileName(fileName), "File Open Error", TMsgButtons::Ok, e.what());
    }
    Repaint();
}

} // namespace zv
