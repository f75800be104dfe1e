// SPDX-License-Identifier: MIT
// The per-folder settings file: saving the current photograph's line and
// Resume setting.
#include "app/Zenvale2Main.h"

#include "app/AppTexts.h"
#include "app/ClientArea.h"
#include "image/uPhotograph.h"
#include "platform/Bitmap.h"
#include "platform/FilePath.h"
#include "platform/Format.h"
#include "settings/SettingsFile.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

namespace zv {

// Pushes each restored step into the controls and the sky model as the
// settings model completes it, so a bad field leaves the earlier ones applied.
class TResumeSteps : public TSettingsSteps {
public:
    explicit TResumeSteps(TMainForm& form) : Form(form) {}

    void ExposureApplied(const TWindowSettings& s) override { Form.PushExposure(s); }

    void GridLocApplied(const TWindowSettings& s) override { Form.Sky->SetGridLoc(s.GridLoc); }

    void ReductionApplied(int storedPercent, const TWindowSettings& s) override {
        Form.ReductionPercent = storedPercent;
        Form.Sky->SetReduction(storedPercent);
        QScrollBar* bar = Form.ReductionScrollBar;
        const int before = bar->value();
        {
            const QSignalBlocker block(bar);
            bar->setValue(s.ReductionPosition);
        }
        // The bar's change handler runs only when the position changed.
        if (bar->value() != before)
            Form.ReductionScrollBarChange();
        Form.CurReductionLabel->setText(
            QString::fromStdString(Format("%d%s", Form.ReductionPercent, "%")));
        Form.CurReductionLabel->adjustSize();
    }

    void LensTypeApplied(const TWindowSettings& s) override {
        Form.LensType = s.LensType;
        Form.SetLensType(s.LensType);
    }

    void ViewAngleApplied(const TWindowSettings& s) override {
        Form.ViewAngle = s.ViewAngle;
        Form.SetOuterHorizon(s.ViewAngle);
    }

private:
    TMainForm& Form;
};

std::string TMainForm::CurrentSettingsLine() const {
    TGridLoc loc;
    Sky->GetGridLoc(loc);
    return FormatSettingsLine(ImageFileName, *BWInfo, loc, ReductionPercent, LensType, ViewAngle);
}

void TMainForm::MarkSettingsShown() {
    ShownSettingsLine = CurrentSettingsLine();
    SettingsResumed = false;
    StoredLineAtLoad = false;
    try {
        const std::string iniName = ImageDir + kSettingsFileName;
        if (FileExists(iniName)) {
            const std::optional<std::string> stored =
                FindSettingsLine(ReadSettingsLines(iniName), ImageFileName);
            StoredLineAtLoad = stored && *stored != ShownSettingsLine;
        }
    } catch (const std::exception&) {
        // An unreadable file is reported when the line is saved.
    }
    ShowStoredLineState();
}

bool TMainForm::StoredLineNotApplied() const {
    return ImageLoaded && StoredLineAtLoad && !SettingsResumed;
}

void TMainForm::ShowStoredLineState() {
    const bool pending = StoredLineNotApplied();
    StoredLineNotice->setVisible(pending);
    if (pending)
        PlaceStoredLineNotice();
    QFont font = ResumeSetBtn->font();
    font.setBold(pending);
    ResumeSetBtn->setFont(font);
    ResumeSetBtn->setPalette(pending ? StoredLineNotice->palette() : QPalette());
}

void TMainForm::PlaceStoredLineNotice() {
    const QRect area = Client->ImageArea();
    const TBitmap& image = Sky->PhotographRef().ColorImageRef();
    const QPoint scrolled = Client->ScrollOffset();
    const int width = std::min(area.width(), image.Width() - scrolled.x());
    const int bottom = std::min(area.bottom(), area.top() + image.Height() - 1 - scrolled.y());
    const int height = StoredLineNotice->sizeHint().height();
    const QRect place(area.left(), std::max(area.top(), bottom - height + 1),
                      std::max(width, StoredLineNotice->sizeHint().width()), height);
    if (StoredLineNotice->geometry() != place)
        StoredLineNotice->setGeometry(place);
}

bool TMainForm::ConfirmReplacingStoredLine() {
    if (!StoredLineNotApplied())
        return true;
    // What would be replaced is what the file holds now.
    const std::optional<std::string> stored =
        FindSettingsLine(ReadSettingsLines(ImageDir + kSettingsFileName), ImageFileName);
    if (!stored || *stored == CurrentSettingsLine())
        return true;
    return Dialogs.MessageBox(
               Format("Replace the stored settings of %s with the current ones?", ImageFileName),
               kAppTitle, TMsgButtons::YesNoDefaultNo) == TMsgResult::Yes;
}

// A photograph only looked at, with the settings it inherited from the one
// before, keeps its stored line; one without a line gets the settings it was
// shown with, so that loading photographs one after another hands them on.
bool TMainForm::SettingsNeedSaving() const {
    return SettingsResumed || CurrentSettingsLine() != ShownSettingsLine ||
           !HasSettingsLine(ImageDir, ImageFileName);
}

void TMainForm::SaveSettings() {
    // Said in words of its own: the reason is the name, not the file.
    if (!SettingsCanStoreName(ImageFileName)) {
        Dialogs.ShowMessage("The settings of this photograph are not saved: zvl.ini cannot store "
                            "a name that holds a TAB or a line break or begins with a blank. The "
                            "other lines of zvl.ini are kept as they were.");
        return;
    }
    try {
        if (SettingsNeedSaving() && ConfirmReplacingStoredLine())
            SaveSettingsLine(ImageDir, ImageFileName, CurrentSettingsLine());
    } catch (const std::exception& e) {
        // The box names only the file, the reason is behind its details; the
        // old file is still whole.
        Dialogs.ShowMessage(kSettingsFileName, e.what());
    }
}

void TMainForm::ResumeSettings(const std::string& name) {
    const std::string iniName = ImageDir + kSettingsFileName;
    // A folder or pipe in its place is read, and refused with its reason.
    if (!FileExists(iniName) && SettingsFileOddity(iniName).empty())
        return;
    const std::optional<std::string> line = FindSettingsLine(ReadSettingsLines(iniName), name);
    if (!line) {
        Dialogs.ShowMessage("Prev. Setting for this file NOT FOUND");
        return;
    }
    // Even a line that fails part-way has changed what is shown.
    SettingsResumed = true;
    TWindowSettings s = CurrentSettings();
    TResumeSteps steps(*this);
    ShowStoredLineState();
    ApplySettingsFields(SplitSettingsFields(*line), s, &steps);
    Dialogs.ShowMessage("Prev. Setting for this file resumed");
}

void TMainForm::ResumeSetBtnClick() {
    // Whatever a malformed line left applied is shown too.
    struct TRepaintAfter {
        TMainForm& Form;
        ~TRepaintAfter() { Form.Repaint(); }
    } repaint{*this};
    ResumeSettings(ImageFileName);
}

} // namespace zv
