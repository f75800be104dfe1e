// Load Image: the open dialog and taking over a new photograph.
#include "app/Zenvale2Main.h"

#include "app/AppTexts.h"
#include "image/uPhotograph.h"
#include "platform/FilePath.h"
#include "platform/Format.h"

namespace zv {

void TMainForm::OpenFileBtnClick() {
    TFileDialogRequest request;
    request.Filter = "image files |*.JPG;*.BMP";
    request.MustExist = true;
    request.Title = "Load image file of hemispherical photo...";
    const std::optional<std::string> chosen = Dialogs.OpenFileDialog(request);
    if (!chosen)
        return;
    try {
        const std::string& fileName = *chosen;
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
        }
    } catch (const std::exception& e) {
        Dialogs.MessageBox(ExtractFileName(*chosen), "File Open Error", TMsgButtons::Ok, e.what());
    }
    Repaint();
}

} // namespace zv
