// SPDX-License-Identifier: MIT
#pragma once

#include "app/ScreenImage.h"
#include "app/UserDialogs.h"
#include "canopy/CanopyEstimates.h"
#include "canopy/ThresholdMethods.h"
#include "image/CameraRecord.h"
#include "image/RawReader.h"
#include "image/uBW_Info.h"
#include "model/ResultColumns.h"
#include "model/uSky.h"
#include "season/SeasonLight.h"
#include "season/SeasonSun.h"
#include "web/PixelMask.h"

#include <QImage>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPaintEvent;
class QPainter;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QWidget;

namespace zv {

class TBitmap;
class TCanopyDialog;
class TSeasonDialog;
class TClientArea;
class TResultsWindow;
struct TWindowSettings;
namespace test {
class TMainFormTestAccess;
}

// The camera's record as the info line shows it: date, position with its
// hemispheres, camera, lens and focal length, those the record holds.
std::string CameraRecordLine(const TCameraRecord& record, char decimalSeparator);

// The main window: a panel of controls on the left and the reduced
// photograph painted unscaled at the image origin, with the web and the sun
// tracks drawn over a working copy. Every command reaches the photograph, the
// web and the analyses through Sky. The handlers live in one file per panel.
class TMainForm : public QMainWindow {
public:
    static constexpr int kImageLeft = 210;
    static constexpr int kImageTop = 10;

    // dialogs outlives the window.
    explicit TMainForm(TUserDialogs& dialogs);
    ~TMainForm() override;

    // What Load Image does once a file is chosen; also run for a photograph
    // named on the command line or dropped on the window.
    void LoadImageFile(const std::string& fileName);

protected:
    void closeEvent(QCloseEvent* event) override;
    // A photograph file dropped on the window is loaded as Load Image would.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class TClientArea;
    friend class TResumeSteps;
    friend class test::TMainFormTestAccess;

    // The client area below the menu bar, where the image is painted and
    // pointer events arrive.
    QWidget* ClientArea() const;
    TSky& SkyRef() { return *Sky; }

    // ---- Controls (named as in the window's design) ----
    QWidget* Panel1 = nullptr;
    QPushButton* OpenFileBtn = nullptr;
    QPushButton* ResumeSetBtn = nullptr;
    QPushButton* GridONOFFBtn = nullptr;
    QPushButton* BWCOToggleBtn = nullptr;
    QGroupBox* ReductionBox = nullptr;
    QScrollBar* ReductionScrollBar = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* CurReductionLabel = nullptr;
    QLabel* Label11 = nullptr;
    QGroupBox* ExposureGroupBox = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* ThresholdValLabel = nullptr;
    QLabel* Label8 = nullptr;
    QScrollBar* ThresholdBar = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label1 = nullptr;
    QScrollBar* RedBar = nullptr;
    QLabel* Label2 = nullptr;
    QScrollBar* GreenBar = nullptr;
    QLabel* Label3 = nullptr;
    QScrollBar* BlueBar = nullptr;
    QPushButton* RenewBWBtn = nullptr;
    QGroupBox* OpennessGroupBox = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* MeanOpnLabel = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* SiteFctSOCLabel = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* SiteFctUOCLabel = nullptr;
    QPushButton* CalcOpnBtn = nullptr;
    QPushButton* CopyResultBtn = nullptr;
    QPushButton* MakeOpnFileBtn = nullptr;
    QGroupBox* SunGroupBox = nullptr;
    QLabel* Label13 = nullptr;
    QLineEdit* LatitudeEdit = nullptr;
    QLabel* Label14 = nullptr;
    QLineEdit* MoEdit = nullptr;
    QLabel* Label15 = nullptr;
    QLineEdit* DayEdit = nullptr;
    QLabel* Label16 = nullptr;
    QLabel* DayLenLabel = nullptr;
    QLabel* Label17 = nullptr;
    QLabel* SunPenetLabel = nullptr;
    QPushButton* DrawSunBtn = nullptr;
    QPushButton* ClearSunBtn = nullptr;
    QPushButton* CopySunBtn = nullptr;
    QPushButton* SaveSunBtn = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* EquiDistButton = nullptr;
    QRadioButton* EquiSolidButton = nullptr;
    QRadioButton* OrthogonalButton = nullptr;
    QLabel* Label18 = nullptr;
    QPushButton* ViewAngleApplyBtn = nullptr;
    QLineEdit* ViewAngleEdit = nullptr;
    QAction* LoadImage1 = nullptr;
    QAction* BW1 = nullptr;
    QAction* Eval1 = nullptr;
    QAction* ResumeSetting1 = nullptr;
    QAction* VerInfo1 = nullptr;
    QAction* Exit1 = nullptr;
    QMenu* AnalysisMenu = nullptr;
    QAction* WebNumbers1 = nullptr;
    QAction* FitCircle1 = nullptr;
    QAction* ResultsTable1 = nullptr;
    TResultsWindow* Results = nullptr;
    QMenu* AutoThresholdMenu = nullptr;
    QAction* AutoOtsu1 = nullptr;
    QAction* AutoIsoData1 = nullptr;
    QAction* AutoMinimum1 = nullptr;
    QAction* Gamma1 = nullptr; // checkable
    QAction* CanopyStructure1 = nullptr;
    TCanopyDialog* Canopy = nullptr; // made at its first opening
    QAction* SeasonLight1 = nullptr;
    TSeasonDialog* Season = nullptr; // made at its first opening
    // A line over the image while the photograph's stored line is not in force.
    QLabel* StoredLineNotice = nullptr;
    QMenu* RawMenu = nullptr;
    QAction* RawLinearBlue1 = nullptr; // checkable, one of the two
    QAction* RawDeveloped1 = nullptr;
    // What the camera recorded, under the panel, and the button that gives
    // its latitude and date to the sun panel.
    QLabel* CameraInfoLine = nullptr;
    QPushButton* UseCameraSunDayBtn = nullptr;
    TCameraRecord CameraRecord; // the current photograph's

    // ---- State ----
    int ReductionPercent = 50;
    std::string ImageDir;
    std::string ImageFileName;
    int LensType = 0;
    double ViewAngle = 180.0;
    std::unique_ptr<TSky> Sky;
    TScreenImage Screen; // puts the working image on the screen
    std::unique_ptr<TBW_Info> BWInfo;
    TOpennessResult OpennessResult;
    int ImageWidth = -1;
    int ImageHeight = -1;
    bool ShowingBW = false;
    bool ImageLoaded = false;
    bool WebVisible = false;
    bool SunDrawn = false;
    bool MovingWeb = false;
    int LastX = 0;
    int LastY = 0;
    bool ResizingWeb = false;
    bool TurningNorth = false;
    std::string SunClipboardText;
    // The current photograph's settings line as it was first shown, and
    // whether Resume setting applied its stored line since: unless either
    // changed, its stored line is left alone.
    std::string ShownSettingsLine;
    bool SettingsResumed = false;
    // The photograph had a stored line, other than the settings it was shown
    // with, when it was loaded: saving over it asks first.
    bool StoredLineAtLoad = false;

    // ---- Shell ----
    void FormCreate();
    void FormPaint(QPaintEvent* event);
    void FormResize();
    void FormClose();
    TBitmap& GetImage();
    void ShowOriginal();
    void ShowBW();
    void BWCOToggleBtnClick();
    void GridONOFFBtnClick();
    void EnableButtons();
    void ReductionScrollBarChange();
    void ExitBtnClick();
    void VerInfoBtnClick();
    void ClearOpennessLabels();
    void ClearSunLabels();

    // ---- Image loading ----
    void OpenFileBtnClick();

    // ---- Pointer ----
    bool IsInImage(int x, int y) const;
    void FormMouseDown(Qt::MouseButton button, int x, int y);
    void FormMouseMove(int x, int y);
    void FormMouseUp();
    // A double click; false when it is to count as a second press.
    bool FormDoubleClick(Qt::MouseButton button, int x, int y);
    // Escape on the image: the shape being drawn is dropped. Whether there was one.
    bool FormEscape();

    // ---- Mask (menu Analysis) ----
    // What a left press on the image does while a mask tool is chosen.
    enum class TMaskTool { None, Sector, Polygon, Circle, Erase };
    void CreateMaskItems();
    void MaskToolClick();
    void ClearMaskClick();
    void MaskForFolderClick();
    void OutsideUnknownClick();
    // Image pixels; whether the press started drawing or erasing.
    bool MaskMouseDown(int ix, int iy);
    void MaskMouseMove(int ix, int iy);
    void MaskMouseUp();
    bool MaskDoubleClick(int ix, int iy);
    // Image pixel (x, y) as the next corner of the polygon being drawn.
    void AddPolygonCorner(int ix, int iy);
    // MaskShapes brought to the current reduction's pixels, to be drawn on.
    TMaskShapes& ShapesAtCurrentReduction();
    // Drops the shape being drawn; whether there was one.
    bool CancelMaskShape();
    // The photograph's zvl.mask line and NAME.mask.png, after it was loaded.
    void LoadPhotographMask();
    // Stores the photograph's mask line when the mask was made or changed.
    void SavePhotographMask();
    // The reduction percent that the photograph's zvl.ini line holds, the
    // pixels its zvl.mask shapes are counted in; current when it has none.
    int StoredLineReduction() const;
    // The shapes the line of zvl.mask would hold now.
    TMaskShapes MaskShapesToStore() const;
    // Gives the sky model the drawn shapes, with the one being drawn, at the
    // current reduction, and the mask image at it.
    void SyncMask();
    void PaintMask(QPainter& painter, QPoint origin, const QRect& exposed);
    QMenu* MaskMenu = nullptr;
    QAction* MaskSectors1 = nullptr; // the four tools: checkable, one at most
    QAction* MaskPolygons1 = nullptr;
    QAction* MaskCircles1 = nullptr;
    QAction* MaskErase1 = nullptr;
    QAction* MaskClear1 = nullptr;
    QAction* MaskForFolder1 = nullptr;
    QAction* OutsideUnknown1 = nullptr; // checkable
    TMaskTool MaskTool = TMaskTool::None;
    // The photograph's shapes, in pixels of the image reduced to
    // MaskReduction percent; the shape being drawn is not among them.
    TMaskShapes MaskShapes;
    int MaskReduction = 50;
    bool MaskEdited = false; // drawn or erased since the photograph was loaded
    // The press that started the sector or circle being dragged, image pixels.
    bool MaskDragging = false;
    int MaskStartX = 0;
    int MaskStartY = 0;
    int MaskPointerX = 0;
    int MaskPointerY = 0;
    std::vector<TMaskPoint> PolygonPoints; // the polygon being drawn
    // The photograph's mask image and the reduction it was read at; empty
    // when there is none.
    std::string MaskImageFile;
    int MaskImageReduction = 0;
    QImage MaskOverlay; // the hatching's buffer, reused between paints

    // ---- Placing the web by numbers (menu Analysis) ----
    // The arrow and +/- keys on the image: move by (dx, dy), resize by dr.
    void WebKeyStep(int dx, int dy, int dr);
    void WebNumbersClick();
    void FitCircleClick();
    // Asks whether the web goes on the whole frame of a photograph that
    // looks full-frame, the pixels off the image unknown; reason is the fit's.
    void OfferFullFrameWeb(const std::string& reason);

    // ---- Results table (menu Analysis) ----
    void ResultsTableClick();
    void ResultsRemoveRows(const std::vector<int>& rows);
    void ResultsCopyClick();
    void ResultsSaveClick();
    std::vector<TResultRow> ResultRows; // one per Eval, in the session's order
    // Per row of ResultRows: copied or saved since it was added.
    std::vector<bool> ResultRowKept;
    // The figures of the last Draw and the photograph (folder and name) it
    // was drawn for; nothing after Clear.
    std::optional<TSunInfo> LastSun;
    std::string LastSunPhotograph;

    // ---- Canopy structure and automatic thresholds (menu Analysis) ----
    void AutoOtsuClick();
    void AutoIsoDataClick();
    void AutoMinimumClick();
    void ApplyAutoThreshold(TThresholdMethod method);
    void CanopyStructureClick();
    void CanopyChoiceChanged();
    // The web, exposure, reduction, lens or photograph changed: the open
    // dialog measures again once the event loop gets there.
    void CanopyChanged();
    // Measures now when the open dialog's figures are stale.
    void RefreshCanopy();
    void CanopyCopyClick();
    void CanopySaveClick();
    std::optional<TCanopyResult> CanopyResult; // what the dialog shows
    double CanopyThreshold = 0.0;              // the exposure it was measured with
    bool CanopyCoveredShown = false;           // the dialog gives the covered share
    bool CanopyStale = true;
    bool CanopyQueued = false;

    // ---- Season light (menu Analysis) ----
    void SeasonLightClick();
    // The web, exposure, reduction, lens, photograph or a setting changed:
    // the open dialog computes again once the event loop gets there.
    void SeasonChanged();
    void RefreshSeason();
    void SeasonCopyClick();
    void SeasonSaveClick();
    // The open dialog's sun paths over the photograph.
    void DrawSeasonPaths(TCanvas& canvas);
    TSeasonSun SeasonSun;           // the period's sun, kept between changes
    TSeasonResult SeasonResult;     // what the dialog shows
    TSeasonSettings SeasonSettings; // what it was computed with
    bool SeasonShown = false;       // SeasonResult holds figures
    bool SeasonUnknown = false;     // computed where pixels may be unknown
    bool SeasonStale = true;
    bool SeasonQueued = false;

    // ---- Projection and view angle ----
    void EquiDistButtonClick();
    void EquiSolidButtonClick();
    void OrthogonalButtonClick();
    void SetLensType(int lensType);
    void ViewAngleApplyBtnClick();
    void SetOuterHorizon(double viewAngle);

    // ---- Exposure ----
    void ThresholdBarChange();
    void PrepareThresholdBars();
    void RenewBWBtnClick();

    // ---- Settings file ----
    void SaveSettings();
    void ResumeSettings(const std::string& name);
    void ResumeSetBtnClick();
    // Whether the stored line is not in force: the notice over the image and
    // the highlighted Resume say so.
    bool StoredLineNotApplied() const;
    void ShowStoredLineState();

    // ---- Openness results ----
    void CalcOpnBtnClick();
    void ShowOpenness();
    void CopyResultBtnClick();
    void MakeOpnFileBtnClick();

    // ---- Sun ----
    void DrawSunBtnClick();
    void ClearSunBtnClick();
    void CopySunBtnClick();
    void SaveSunBtnClick();
    void LatitudeEditChange();
    void MoEditChange();
    void DayEditChange();

    // Runs a handler with the default error report around it.
    void Guarded(const std::function<void()>& handler);

    void CreateControls();
    void SetTabOrder();
    void SetExposureHints();
    void CreateMenu();
    // Adds an item to the Analysis menu, run by handler.
    QAction* AddAnalysisItem(const char* caption, void (TMainForm::*handler)(),
                             QMenu* menu = nullptr);
    void CreateCanopyItems();
    void CreateCameraItems();
    TRawReading ChosenRawReading() const;
    // The raw photograph on screen read the chosen way at once.
    void ApplyRawReading();
    // Reads the current photograph's record into the info line.
    void ShowCameraRecord();
    void UseCameraSunDayClick();
    void SeasonUseCameraClick();
    void CreateResultsWindow();
    // Appends the last Eval to the results table.
    void AddResultRow();
    // After the web moved, grew or turned by a command other than a drag.
    void WebChanged();
    void ConnectHandlers();
    void Repaint();
    TWindowSettings CurrentSettings() const;
    std::string CurrentSettingsLine() const;
    void MarkSettingsShown();
    bool SettingsNeedSaving() const;
    void PushExposure(const TWindowSettings& s);
    // Asks before the stored line not in force is replaced; false keeps it.
    bool ConfirmReplacingStoredLine();
    // Offers to save the results rows not yet copied or saved; false when
    // the window should stay open.
    bool ConfirmUnsavedRows();
    // Where the stored-line notice lies: along the bottom of the visible image.
    void PlaceStoredLineNotice();
    // The save dialog for one kind of result file, proposing the image's
    // name with that kind's extension; nothing when the user cancels.
    std::optional<std::string> ShowSaveDialog(const std::string& filter, const std::string& ext,
                                              const std::string& title);
    // Whether forced, the chosen name with its kind's extension forced on it,
    // may be written: the dialog asked only about the name as typed.
    bool ConfirmForcedName(const std::string& chosen, const std::string& forced);
    // Runs write, which saves the result file fileName; a failure shows the
    // path alone in a box, with the reason as its detailed text.
    // Whether the file was written.
    bool SaveResultFile(const std::string& fileName, const std::function<void()>& write);

    TUserDialogs& Dialogs;
    TClientArea* Client = nullptr;
    std::vector<std::pair<QAction*, void (TMainForm::*)()>> AnalysisHandlers;
};

} // namespace zv
