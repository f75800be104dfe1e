// SPDX-License-Identifier: MIT
#pragma once

#include "app/CanopyDialog.h"
#include "app/ResultsWindow.h"
#include "app/SeasonDialog.h"
#include "app/Zenvale2Main.h"

namespace zv::test {

// The one way in which tests reach the insides of the main window and of its
// canopy dialog and results window: their controls by their design names,
// the state a test checks, and the handlers a test runs directly. It is a
// handle, const as a pointer is: its calls change the window.
class TMainFormTestAccess {
public:
    // Keeps a reference to the window, not a copy. A handle must not be used after its window is
    // destroyed; a test that makes a new window needs a new handle.
    explicit TMainFormTestAccess(TMainForm& form) : Form(form) {}

    // ---- Controls ----
    QWidget* Panel1() const { return Form.Panel1; }
    // The control accessors hand out the window's own pointers. They stay the window's property
    // and dangle once it is destroyed, so a test neither deletes them nor keeps them past a
    // Form.reset().
    QPushButton* OpenFileBtn() const { return Form.OpenFileBtn; }
    QPushButton* ResumeSetBtn() const { return Form.ResumeSetBtn; }
    QPushButton* GridONOFFBtn() const { return Form.GridONOFFBtn; }
    QPushButton* BWCOToggleBtn() const { return Form.BWCOToggleBtn; }
    QGroupBox* ReductionBox() const { return Form.ReductionBox; }
    // The bar counts steps of 5 %: value 8 is 40 %, 10 is 50 % and 20 is 100 %. ReductionPercent()
    // gives the percentage itself.
    QScrollBar* ReductionScrollBar() const { return Form.ReductionScrollBar; }
    QLabel* Label12() const { return Form.Label12; }
    QLabel* CurReductionLabel() const { return Form.CurReductionLabel; }
    QLabel* Label11() const { return Form.Label11; }
    QGroupBox* ExposureGroupBox() const { return Form.ExposureGroupBox; }
    QLabel* Label4() const { return Form.Label4; }
    QLabel* ThresholdValLabel() const { return Form.ThresholdValLabel; }
    QLabel* Label8() const { return Form.Label8; }
    // The bar counts thousandths: value 400 is a threshold of 0.400, and one arrow key step from
    // 0.500 gives 0.501.
    QScrollBar* ThresholdBar() const { return Form.ThresholdBar; }
    QLabel* Label7() const { return Form.Label7; }
    QLabel* Label1() const { return Form.Label1; }
    // The weight is the bar's value divided by 255, so 253 gives 253.0 / 255.
    QScrollBar* RedBar() const { return Form.RedBar; }
    QLabel* Label2() const { return Form.Label2; }
    QScrollBar* GreenBar() const { return Form.GreenBar; }
    QLabel* Label3() const { return Form.Label3; }
    QScrollBar* BlueBar() const { return Form.BlueBar; }
    QPushButton* RenewBWBtn() const { return Form.RenewBWBtn; }
    QGroupBox* OpennessGroupBox() const { return Form.OpennessGroupBox; }
    QLabel* Label5() const { return Form.Label5; }
    // Shows "--.-%" after a load, until an evaluation fills it in.
    QLabel* MeanOpnLabel() const { return Form.MeanOpnLabel; }
    QLabel* Label6() const { return Form.Label6; }
    QLabel* Label9() const { return Form.Label9; }
    QLabel* SiteFctSOCLabel() const { return Form.SiteFctSOCLabel; }
    QLabel* Label10() const { return Form.Label10; }
    QLabel* SiteFctUOCLabel() const { return Form.SiteFctUOCLabel; }
    QPushButton* CalcOpnBtn() const { return Form.CalcOpnBtn; }
    QPushButton* CopyResultBtn() const { return Form.CopyResultBtn; }
    QPushButton* MakeOpnFileBtn() const { return Form.MakeOpnFileBtn; }
    QGroupBox* SunGroupBox() const { return Form.SunGroupBox; }
    QLabel* Label13() const { return Form.Label13; }
    QLineEdit* LatitudeEdit() const { return Form.LatitudeEdit; }
    QLabel* Label14() const { return Form.Label14; }
    QLineEdit* MoEdit() const { return Form.MoEdit; }
    QLabel* Label15() const { return Form.Label15; }
    QLineEdit* DayEdit() const { return Form.DayEdit; }
    QLabel* Label16() const { return Form.Label16; }
    // Blank as "---- min" after a load or after Clear, even though a load leaves the drawn track
    // in place; ask SunDrawn() whether there is one.
    QLabel* DayLenLabel() const { return Form.DayLenLabel; }
    QLabel* Label17() const { return Form.Label17; }
    QLabel* SunPenetLabel() const { return Form.SunPenetLabel; }
    QPushButton* DrawSunBtn() const { return Form.DrawSunBtn; }
    QPushButton* ClearSunBtn() const { return Form.ClearSunBtn; }
    QPushButton* CopySunBtn() const { return Form.CopySunBtn; }
    QPushButton* SaveSunBtn() const { return Form.SaveSunBtn; }
    QGroupBox* GroupBox1() const { return Form.GroupBox1; }
    QRadioButton* EquiDistButton() const { return Form.EquiDistButton; }
    QRadioButton* EquiSolidButton() const { return Form.EquiSolidButton; }
    QRadioButton* OrthogonalButton() const { return Form.OrthogonalButton; }
    QLabel* Label18() const { return Form.Label18; }
    QPushButton* ViewAngleApplyBtn() const { return Form.ViewAngleApplyBtn; }
    QLineEdit* ViewAngleEdit() const { return Form.ViewAngleEdit; }
    // Tests run the menu entries with trigger(), which emits the action's signal without opening
    // the menu. A disabled action ignores it.
    QAction* LoadImage1() const { return Form.LoadImage1; }
    QAction* BW1() const { return Form.BW1; }
    QAction* Eval1() const { return Form.Eval1; }
    QAction* ResumeSetting1() const { return Form.ResumeSetting1; }
    QAction* VerInfo1() const { return Form.VerInfo1; }
    QAction* Exit1() const { return Form.Exit1; }
    QMenu* AnalysisMenu() const { return Form.AnalysisMenu; }
    QAction* WebNumbers1() const { return Form.WebNumbers1; }
    QAction* FitCircle1() const { return Form.FitCircle1; }
    QAction* ResultsTable1() const { return Form.ResultsTable1; }
    QMenu* AutoThresholdMenu() const { return Form.AutoThresholdMenu; }
    QAction* AutoOtsu1() const { return Form.AutoOtsu1; }
    QAction* AutoIsoData1() const { return Form.AutoIsoData1; }
    QAction* AutoMinimum1() const { return Form.AutoMinimum1; }
    QAction* Gamma1() const { return Form.Gamma1; }
    QAction* CanopyStructure1() const { return Form.CanopyStructure1; }
    TCanopyDialog* Canopy() const { return Form.Canopy; } // made at its first opening
    QAction* SeasonLight1() const { return Form.SeasonLight1; }
    TSeasonDialog* Season() const { return Form.Season; } // made at its first opening
    TResultsWindow* Results() const { return Form.Results; }
    // The widget that receives the pointer events and the keys for the image. Its coordinates
    // include the margin: image point (300, 200) is at (kImageLeft + 300, kImageTop + 200), that
    // is (510, 210).
    QWidget* ClientArea() const { return Form.ClientArea(); }
    QLabel* StoredLineNotice() const { return Form.StoredLineNotice; }
    QMenu* MaskMenu() const { return Form.MaskMenu; }
    QAction* MaskSectors1() const { return Form.MaskSectors1; }
    QAction* MaskPolygons1() const { return Form.MaskPolygons1; }
    QAction* MaskCircles1() const { return Form.MaskCircles1; }
    QAction* MaskErase1() const { return Form.MaskErase1; }
    QAction* MaskClear1() const { return Form.MaskClear1; }
    QAction* MaskForFolder1() const { return Form.MaskForFolder1; }
    QAction* OutsideUnknown1() const { return Form.OutsideUnknown1; }
    QAction* RawLinearBlue1() const { return Form.RawLinearBlue1; }
    QAction* RawDeveloped1() const { return Form.RawDeveloped1; }
    QLabel* CameraInfoLine() const { return Form.CameraInfoLine; }
    QPushButton* UseCameraSunDayBtn() const { return Form.UseCameraSunDayBtn; }
    // Dereferences the window's pointer directly, so the sky must exist, whereas SkyRef() goes
    // through the window's own function.
    TSky& Sky() const { return *Form.Sky; }

    // ---- State ----
    TSky& SkyRef() const { return Form.SkyRef(); }
    int ReductionPercent() const { return Form.ReductionPercent; }
    // A reference to the window's member, so it shows the new folder after the next load. Copy the
    // string to compare before and after; the same holds for ImageFileName().
    const std::string& ImageDir() const { return Form.ImageDir; }
    const std::string& ImageFileName() const { return Form.ImageFileName; }
    int LensType() const { return Form.LensType; }
    double ViewAngle() const { return Form.ViewAngle; }
    // The window keeps ownership; the pointer is for reading or changing the object, not for
    // deleting it.
    TBW_Info* BWInfo() const { return Form.BWInfo.get(); }
    // A test may set the figures that Copy puts on the clipboard.
    TOpennessResult& OpennessResult() const { return Form.OpennessResult; }
    // The size of the reduced image, not of the photograph: 600 for a width of 1200 at 50 %. Tests
    // paint the window before they read it.
    int ImageWidth() const { return Form.ImageWidth; }
    int ImageHeight() const { return Form.ImageHeight; }
    // The flags are returned by value and tell the state at the moment of the call. Call again
    // after each click or load.
    bool ShowingBW() const { return Form.ShowingBW; }
    bool ImageLoaded() const { return Form.ImageLoaded; }
    bool WebVisible() const { return Form.WebVisible; }
    bool SunDrawn() const { return Form.SunDrawn; }
    // Check that it holds a value before dereferencing it. It refers to the window's member, which
    // the next drawing of the sun replaces, so a test comparing two drawings copies the first: a
    // kept reference would compare the second with itself.
    const std::optional<TSunInfo>& LastSun() const { return Form.LastSun; }
    bool MovingWeb() const { return Form.MovingWeb; }
    bool ResizingWeb() const { return Form.ResizingWeb; }
    bool TurningNorth() const { return Form.TurningNorth; }
    // A reference to the live list. A row reference or iterator kept by a test may dangle once the
    // list grows, so index it anew after each evaluation.
    const std::vector<TResultRow>& ResultRows() const { return Form.ResultRows; }
    const std::optional<TCanopyResult>& CanopyResult() const { return Form.CanopyResult; }

    // ---- Handlers, run as a click would run them ----
    void OpenFileBtnClick() const { Form.OpenFileBtnClick(); }
    // A direct call passes by the button: it runs even when the button is disabled, whereas a
    // disabled button ignores a mouse click. Tests of the enabled state have to click instead.
    void ResumeSetBtnClick() const { Form.ResumeSetBtnClick(); }
    void BWCOToggleBtnClick() const { Form.BWCOToggleBtnClick(); }
    void CalcOpnBtnClick() const { Form.CalcOpnBtnClick(); }
    void MakeOpnFileBtnClick() const { Form.MakeOpnFileBtnClick(); }
    void DrawSunBtnClick() const { Form.DrawSunBtnClick(); }
    void SaveSunBtnClick() const { Form.SaveSunBtnClick(); }
    // Hands the number on as it is, without going through the radio buttons and without a range
    // check here.
    void SetLensType(int lensType) const { Form.SetLensType(lensType); }
    void AutoOtsuClick() const { Form.AutoOtsuClick(); }
    void AutoIsoDataClick() const { Form.AutoIsoDataClick(); }
    void AutoMinimumClick() const { Form.AutoMinimumClick(); }
    void CanopyChoiceChanged() const { Form.CanopyChoiceChanged(); }
    void SeasonChanged() const { Form.SeasonChanged(); }
    void ResultsTableClick() const { Form.ResultsTableClick(); }

    // ---- The canopy dialog's and the results window's controls ----
    struct TCanopyControls {
        // The order of these fields matters: Controls() fills the struct by position.
        QRadioButton* EqualRingsButton;
        QRadioButton* Lai2000Button;
        QDoubleSpinBox* StartBox;
        QDoubleSpinBox* EndBox;
        QSpinBox* CountBox;
        QSpinBox* SegmentsBox;
        QComboBox* LensBox;
        QComboBox* VariableBox;
        QLineEdit* CoefficientsEdit;
        QTableWidget* EstimatesTable;
        QTableWidget* RingTable;
        QLabel* StatusLabel;
        QPushButton* CopyBtn;
        QPushButton* SaveBtn;
    };
    // Static, as it needs the dialog and not the main window; the argument's type picks the
    // overload. The dialog has to be opened first, because Canopy() has nothing to dereference
    // before that. A const dialog still yields changeable controls, as constness does not reach
    // through its pointers.
    static TCanopyControls Controls(const TCanopyDialog& d) {
        // Must follow the field order. A swap of neighbours of one type, such as StartBox and
        // EndBox, would still compile and give tests the wrong control.
        return {d.EqualRingsButton, d.Lai2000Button,  d.StartBox,  d.EndBox,
                d.CountBox,         d.SegmentsBox,    d.LensBox,   d.VariableBox,
                d.CoefficientsEdit, d.EstimatesTable, d.RingTable, d.StatusLabel,
                d.CopyBtn,          d.SaveBtn};
    }
    struct TSeasonControls {
        // The dialog's own box, distinct from the main window's control of the same name.
        QLineEdit* LatitudeEdit;
        QLineEdit* KtEdit;
        QComboBox* UnitsBox;
        QTableWidget* FiguresTable;
        QLabel* StatusLabel;
        QPushButton* CopyBtn;
        QPushButton* SaveBtn;
        QPushButton* CameraDayBtn;
        // Four spin boxes of one type in a row: the compiler cannot notice a wrong order, so keep
        // this sequence in step with the last line of Controls().
        QSpinBox* StartMonthBox;
        QSpinBox* StartDayBox;
        QSpinBox* EndMonthBox;
        QSpinBox* EndDayBox;
    };
    // Used after the action has been triggered and the events processed, as in
    // Controls(*Win().Season()). The struct copies only pointers, so a label read through it shows
    // its current text, but only while the dialog exists.
    static TSeasonControls Controls(const TSeasonDialog& d) {
        return {d.LatitudeEdit,  d.KtEdit,      d.UnitsBox,    d.FiguresTable,
                d.StatusLabel,   d.CopyBtn,     d.SaveBtn,     d.CameraDayBtn,
                d.StartMonthBox, d.StartDayBox, d.EndMonthBox, d.EndDayBox};
    }
    struct TResultsControls {
        QTableWidget* Table;
        QPushButton* RemoveBtn;
        QPushButton* CopyBtn;
        QPushButton* SaveBtn;
    };
    // The three buttons share one type, so here too the order is checked by nothing but the
    // reader.
    static TResultsControls Controls(const TResultsWindow& w) {
        return {w.Table, w.RemoveBtn, w.CopyBtn, w.SaveBtn};
    }

private:
    // A reference member can be bound only once: handles can be copied but not assigned. It is
    // also what lets const methods change the window, since constness covers the handle and not
    // what it refers to.
    TMainForm& Form;
};

} // namespace zv::test
