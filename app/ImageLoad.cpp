// Load Image: the open dialog and taking over a new photograph.
#include "app/Zenvale2Main.h"

#include "app/AppTexts.h"
#include "image/uPhotograph.h"
#include "platform/FilePath.h"
#include "platform/Format.h"

#include <QSettings>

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

} // namespace

void TMainForm::OpenFileBtnClick() {
    TFileDialogRequest request;
    request.Filter = "image files |*.JPG;*.BMP";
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
            Sky->LoadPhotograph(fileName);
            if (ImageLoaded)
                SaveSettings();
            ImageLoaded = true;
            Sky->SetReduction(ReductionPercent);
            ThresholdBarChange();
            ImageDir = ExtractFilePath(fileName);
            ImageFileName = ExtractFileName(fileName);
            ShowingBW = false;
            WebVisible = false;
            EnableButtons();
            ClearOpennessLabels();
            ClearSunLabels();
            setWindowTitle(QString::fromLocal8Bit(Format(kCaptionFormat, ImageFileName)));
            MarkSettingsShown();
            RememberImageFolder(ImageDir);
        }
    } catch (const std::exception& e) {
        Dialogs.MessageBox(ExtractFileName(fileName), "File Open Error", TMsgButtons::Ok, e.what());
    }
    Repaint();
}

} // namespace zv
