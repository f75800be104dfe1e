// SPDX-License-Identifier: MIT
// The window's shell: creation, painting, the enabling rule, the view and web
// toggles, the reduction bar, the menu, exit, about and close.
#include "app/Zenvale2Main.h"

#include "app/AppTexts.h"
#include "app/ClientArea.h"
#include "image/uPhotograph.h"
#include "platform/Bitmap.h"
#include "platform/Format.h"
#include "settings/SettingsFile.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

namespace zv {

namespace {

// Size of the area below the menu bar, in pixels. The constructor adds the menu bar's height to
// the 621, since resizing a main window sets a height that takes in its menu bar.
constexpr int kClientWidth = 811;
constexpr int kClientHeight = 621;

// A 32 x 32 picture of the web over a sky circle, in a few flat colours.
QIcon WindowIcon() {
    QPixmap pixmap(32, 32);
    // A new pixmap's pixels are undefined until filled; without this the corners outside the
    // circle could show anything.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setBrush(QColor(0, 0, 128));
    painter.setPen(QColor(0, 255, 255));
    painter.drawEllipse(1, 1, 29, 29);
    painter.drawLine(16, 2, 16, 30);
    painter.drawLine(2, 16, 30, 16);
    painter.drawEllipse(9, 9, 14, 14);
    return QIcon(pixmap);
}

} // namespace

// The order of the steps matters. FormCreate ends in EnableButtons, which reaches through the
// pointers of the controls and menu items, so these have to exist first. ConnectHandlers comes
// after FormCreate, so start-up changes to the bars and boxes run no handler while the state is
// still being set.
TMainForm::TMainForm(TUserDialogs& dialogs) : Dialogs(dialogs) {
    setWindowTitle(QString::fromLatin1(kAppTitle));
    setWindowIcon(WindowIcon());
    Client = new TClientArea(*this);
    setCentralWidget(Client);
    setAcceptDrops(true);
    CreateControls();
    CreateMenu();
    CreateResultsWindow();
    FormCreate();
    ConnectHandlers();
    move(183, 77);
    // The window has not been laid out yet, so the menu bar's wanted height is taken rather than
    // its present one.
    const int menuHeight = menuBar()->sizeHint().height();
    resize(kClientWidth, kClientHeight + menuHeight);
    // However small the window is made, every menu item and the whole panel
    // stay in it.
    const QRect panel = Panel1->geometry();
    // QRect's right() and bottom() give the last pixel inside, hence the + 1: a panel from x = 0
    // that is 200 wide has right() 199 and needs a width of 200.
    setMinimumSize(std::max(menuBar()->sizeHint().width(), panel.right() + 1),
                   menuHeight + panel.bottom() + 1);
}

TMainForm::~TMainForm() = default;

QWidget* TMainForm::ClientArea() const {
    return Client;
}

// Qt does not support exceptions that leave a handler and pass through its event loop, so they are
// turned into an error box here. The handler runs before this returns, so callers may capture
// locals by reference. What it changed before throwing stays changed.
void TMainForm::Guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        Dialogs.ShowError(e.what());
    }
}

void TMainForm::ConnectHandlers() {
    // The connected lambda takes no parameters, so Qt drops the signal's own, such as a button's
    // checked state or a bar's value; handlers read the controls instead. The member pointer is
    // captured by value because it is used long after this function has returned.
    const auto on = [this](auto* sender, auto signal, void (TMainForm::*handler)()) {
        connect(sender, signal, this, [this, handler] { Guarded([&] { (this->*handler)(); }); });
    };
    on(OpenFileBtn, &QPushButton::clicked, &TMainForm::OpenFileBtnClick);
    on(ResumeSetBtn, &QPushButton::clicked, &TMainForm::ResumeSetBtnClick);
    on(GridONOFFBtn, &QPushButton::clicked, &TMainForm::GridONOFFBtnClick);
    on(BWCOToggleBtn, &QPushButton::clicked, &TMainForm::BWCOToggleBtnClick);
    // Unlike clicked, valueChanged also comes when code moves the bar to a different value, so a
    // setValue runs this handler too.
    on(ReductionScrollBar, &QScrollBar::valueChanged, &TMainForm::ReductionScrollBarChange);
    for (QScrollBar* bar : {ThresholdBar, RedBar, GreenBar, BlueBar})
        on(bar, &QScrollBar::valueChanged, &TMainForm::ThresholdBarChange);
    on(RenewBWBtn, &QPushButton::clicked, &TMainForm::RenewBWBtnClick);
    on(CalcOpnBtn, &QPushButton::clicked, &TMainForm::CalcOpnBtnClick);
    on(CopyResultBtn, &QPushButton::clicked, &TMainForm::CopyResultBtnClick);
    on(MakeOpnFileBtn, &QPushButton::clicked, &TMainForm::MakeOpnFileBtnClick);
    on(LatitudeEdit, &QLineEdit::textChanged, &TMainForm::LatitudeEditChange);
    on(MoEdit, &QLineEdit::textChanged, &TMainForm::MoEditChange);
    on(DayEdit, &QLineEdit::textChanged, &TMainForm::DayEditChange);
    on(DrawSunBtn, &QPushButton::clicked, &TMainForm::DrawSunBtnClick);
    // Return in a sun box draws, as Draw would; the boxes are enabled exactly
    // when Draw is.
    for (QLineEdit* edit : {LatitudeEdit, MoEdit, DayEdit})
        on(edit, &QLineEdit::returnPressed, &TMainForm::DrawSunBtnClick);
    on(ClearSunBtn, &QPushButton::clicked, &TMainForm::ClearSunBtnClick);
    on(CopySunBtn, &QPushButton::clicked, &TMainForm::CopySunBtnClick);
    on(SaveSunBtn, &QPushButton::clicked, &TMainForm::SaveSunBtnClick);
    // A radio button's clicked comes from the user only, so checking one from code does not run
    // its handler, nor does the button that loses its check.
    on(EquiDistButton, &QRadioButton::clicked, &TMainForm::EquiDistButtonClick);
    on(EquiSolidButton, &QRadioButton::clicked, &TMainForm::EquiSolidButtonClick);
    on(OrthogonalButton, &QRadioButton::clicked, &TMainForm::OrthogonalButtonClick);
    on(ViewAngleApplyBtn, &QPushButton::clicked, &TMainForm::ViewAngleApplyBtnClick);
    on(ViewAngleEdit, &QLineEdit::returnPressed, &TMainForm::ViewAngleApplyBtnClick);
    on(LoadImage1, &QAction::triggered, &TMainForm::OpenFileBtnClick);
    on(BW1, &QAction::triggered, &TMainForm::BWCOToggleBtnClick);
    on(Eval1, &QAction::triggered, &TMainForm::CalcOpnBtnClick);
    on(ResumeSetting1, &QAction::triggered, &TMainForm::ResumeSetBtnClick);
    on(VerInfo1, &QAction::triggered, &TMainForm::VerInfoBtnClick);
    on(Exit1, &QAction::triggered, &TMainForm::ExitBtnClick);
    // Only the pairs in the list at this moment are connected; an Analysis item has to be added
    // before ConnectHandlers runs.
    for (const auto& [action, handler] : AnalysisHandlers)
        on(action, &QAction::triggered, handler);
}

void TMainForm::FormCreate() {
    Sky = std::make_unique<TSky>();
    // The lambda is mutable so that the cursor saved at busy = true is still there at busy =
    // false: an arrow becomes the hourglass and then the arrow again. The two calls have to
    // alternate, as a second true would save the hourglass.
    Sky->SetBusyIndicator([this, previous = TCursor::Default](bool busy) mutable {
        if (busy)
            previous = Dialogs.Cursor();
        Dialogs.SetCursor(busy ? TCursor::HourGlass : previous);
    });
    // The circle fit on request may need the full-size rim that the reduced
    // image blurs: each decode keeps what the fit reads of it.
    Sky->PhotographRef().SetKeepRimRays(true);
    BWInfo = std::make_unique<TBW_Info>();
    PrepareThresholdBars();
    ReductionPercent = 50;
    // The bar's handler is not connected yet, so the model is told the starting reduction
    // directly.
    Sky->SetReduction(50);
    LensType = 0;
    SetLensType(0);
    ViewAngle = 180.0;
    ShowingBW = false;
    ImageLoaded = false;
    WebVisible = false;
    SunDrawn = false;
    // -1 stands until the first successful fetch of an image in FormPaint gives the real size.
    ImageWidth = -1;
    ImageHeight = -1;
    MovingWeb = false;
    ResizingWeb = false;
    TurningNorth = false;
    EnableButtons();
    // Qt widgets compose every paint off screen already.
}

// The mask is brought to the current reduction first, because the paint to come draws it. update()
// only queues that paint, so several calls in one handler may end in a single one.
void TMainForm::Repaint() {
    SyncMask();
    Client->update();
    CanopyChanged();
}

// Web, sun tracks and season paths are drawn into the working bitmap in image pixels; the exposed
// part is then copied to the client area, and the mask is painted last, straight on the widget.
void TMainForm::FormPaint(QPaintEvent* event) {
    if (!ImageLoaded)
        return;
    try {
        TBitmap& bitmap = GetImage();
        ImageWidth = bitmap.Width();
        ImageHeight = bitmap.Height();
        // The scroll ranges depend on the image's size, so they are fitted before the scroll
        // offset is read.
        Client->FitScrollBars(ImageWidth, ImageHeight);
        if (StoredLineNotice->isVisible())
            PlaceStoredLineNotice();
        Sky->SetWebVisible(WebVisible);
        // The read-out stays at the top left of the visible part of the image.
        const QPoint scrolled = Client->ScrollOffset();
        Sky->DrawWeb(bitmap.Canvas(), kMarkTextLeft + scrolled.x(), kMarkTextTop + scrolled.y());
        Sky->DrawSunTracks(bitmap.Canvas());
        DrawSeasonPaths(bitmap.Canvas());
        QPainter painter(Client);
        // Client position of image pixel (0, 0): scrolled 30 pixels right, it is 210 - 30 = 180.
        // The read-out's + 30 above cancels this, so its text stays put on screen.
        const QPoint origin = QPoint(kImageLeft, kImageTop) - Client->ScrollOffset();
        const QRect exposed = event->rect() & Client->ImageArea();
        Screen.Paint(painter, bitmap.Image(), origin, exposed);
        // Keeps the mask from spilling over the panel when the scrolled image reaches beneath it.
        painter.setClipRect(exposed);
        PaintMask(painter, origin, exposed);
    } catch (const std::exception& e) {
        // A message box inside a paint would paint again; report after it.
        const std::string message = e.what();
        // The text is captured by value, since the exception is gone when the timer fires.
        QTimer::singleShot(0, this, [this, message] { Dialogs.ShowError(message); });
    }
}

void TMainForm::FormResize() {
    Repaint();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // Starts as true so that an error while asking is reported and the window still closes; only
    // an answer of false keeps it open.
    bool closing = true;
    Guarded([&] { closing = ConfirmUnsavedRows(); });
    if (!closing) {
        event->ignore();
        return;
    }
    Guarded([this] { FormClose(); });
    event->accept();
}

// The settings go first: the stored mask's shapes are counted in pixels of the reduction that the
// photograph's settings line holds.
void TMainForm::FormClose() {
    if (ImageLoaded) {
        SaveSettings();
        SavePhotographMask();
    }
}

TBitmap& TMainForm::GetImage() {
    return ShowingBW ? Sky->GetBWImage() : Sky->GetColorImage();
}

void TMainForm::ShowOriginal() {
    // The flag is set before the two calls, as EnableButtons reads it and the queued paint picks
    // its bitmap by it.
    ShowingBW = false;
    EnableButtons();
    Repaint();
}

void TMainForm::ShowBW() {
    ShowingBW = true;
    EnableButtons();
    Repaint();
}

void TMainForm::BWCOToggleBtnClick() {
    if (ShowingBW)
        ShowOriginal();
    else
        ShowBW();
}

void TMainForm::GridONOFFBtnClick() {
    WebVisible = !WebVisible;
    Sky->SetWebVisible(WebVisible);
    EnableButtons();
    Repaint();
}

// Derives the enabled state afresh from ImageLoaded, ShowingBW and SunDrawn, so it has to be
// called after a change to one of them.
void TMainForm::EnableButtons() {
    const bool image = ImageLoaded;
    const bool bw = ImageLoaded && ShowingBW;
    const bool sun = ImageLoaded && SunDrawn;
    ResumeSetBtn->setEnabled(image);
    ResumeSetting1->setEnabled(image);
    BWCOToggleBtn->setEnabled(image);
    BW1->setEnabled(image);
    GridONOFFBtn->setEnabled(image);
    DrawSunBtn->setEnabled(image);
    LatitudeEdit->setEnabled(image);
    MoEdit->setEnabled(image);
    DayEdit->setEnabled(image);
    RenewBWBtn->setEnabled(bw);
    CalcOpnBtn->setEnabled(bw);
    Eval1->setEnabled(bw);
    MakeOpnFileBtn->setEnabled(bw);
    WebNumbers1->setEnabled(image);
    FitCircle1->setEnabled(image);
    AutoThresholdMenu->setEnabled(image);
    CanopyStructure1->setEnabled(image);
    MaskMenu->setEnabled(image);
    // Locked only in the black-and-white view; with no photograph loaded it can still be moved,
    // and the choice holds for the next one.
    ReductionScrollBar->setEnabled(!bw);
    // Each call turns copying off, even a mere change of view, so a handler that enables this
    // button has to do so after calling EnableButtons.
    CopyResultBtn->setEnabled(false);
    ClearSunBtn->setEnabled(sun);
    CopySunBtn->setEnabled(sun);
    SaveSunBtn->setEnabled(sun);
}

void TMainForm::ReductionScrollBarChange() {
    // One step of the bar is 5 percent: position 10 gives 50. The model gets the new value before
    // Repaint, whose mask step works at the current reduction.
    ReductionPercent = ReductionScrollBar->value() * 5;
    Sky->SetReduction(ReductionPercent);
    CurReductionLabel->setText(QString::fromStdString(Format("%d%s", ReductionPercent, "%")));
    CurReductionLabel->adjustSize();
    Repaint();
}

void TMainForm::ExitBtnClick() {
    // close() goes through closeEvent, so after a Yes the unsaved results rows can still keep the
    // window open, and the settings are saved on the way out.
    if (Dialogs.MessageBox("Quit Job?", kAppTitle, TMsgButtons::YesNo) == TMsgResult::Yes)
        close();
}

void TMainForm::VerInfoBtnClick() {
    // The project has no web page yet, so the box names none.
    Dialogs.MessageBox("Zenvale 2 (Ver 2.03c)\r"
                       "Canopy openness from hemispherical photographs",
                       kAppTitle, TMsgButtons::Ok);
}

void TMainForm::ClearOpennessLabels() {
    for (QLabel* label : {MeanOpnLabel, SiteFctSOCLabel, SiteFctUOCLabel}) {
        label->setText(QString::fromLatin1(kClearedOpenness));
        label->adjustSize();
    }
    OpennessGroupBox->setTitle(QString());
}

void TMainForm::ClearSunLabels() {
    for (QLabel* label : {DayLenLabel, SunPenetLabel}) {
        label->setText(QString::fromLatin1(kClearedSun));
        label->adjustSize();
    }
    SunGroupBox->setTitle(QStringLiteral("Sun"));
}

// Gathers a snapshot from three places: the bars' positions, the window's own fields and the web's
// placing, which Sky writes into the structure. The reduction is held both as a percentage and as
// a bar position, 50 and 10 for instance.
TWindowSettings TMainForm::CurrentSettings() const {
    TWindowSettings s;
    s.BWInfo = *BWInfo;
    s.ThresholdPos = ThresholdBar->value();
    s.RedPos = RedBar->value();
    s.GreenPos = GreenBar->value();
    s.BluePos = BlueBar->value();
    Sky->GetGridLoc(s.GridLoc);
    s.ReductionPercent = ReductionPercent;
    s.ReductionPosition = ReductionScrollBar->value();
    s.LensType = LensType;
    s.ViewAngle = ViewAngle;
    return s;
}

} // namespace zv
