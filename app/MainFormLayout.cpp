// SPDX-License-Identifier: MIT
// The window's controls: captions, hints, places, sizes, fonts and colours.
#include "app/AppTexts.h"
#include "app/ClientArea.h"
#include "app/Zenvale2Main.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QWheelEvent>

namespace zv {

namespace {

const QColor kGreen(0, 128, 0);
const QColor kBlue(0, 0, 255);
const QColor kTeal(0, 128, 128);

template <typename T> T* Placed(T* control, int left, int top, int width, int height) {
    control->setGeometry(left, top, width, height);
    return control;
}

void SetHint(QWidget* control, const char* hint) {
    if (hint)
        control->setToolTip(QString::fromLatin1(hint));
}

// The design colour for an enabled control only: a disabled edit box greys
// its text like any other disabled control.
void SetTextColor(QWidget* control, const QColor& color, QPalette::ColorRole role) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::Active, role, color);
    palette.setColor(QPalette::Inactive, role, color);
    control->setPalette(palette);
}

// A panel button pressed by Return or Enter as well as by Space while it has
// the focus: outside a dialog Qt's buttons take Space only.
class TPanelButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            click();
            event->accept();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

QPushButton* Button(QWidget* parent, int left, int top, int width, int height, const char* caption,
                    const char* hint) {
    auto* button = new TPanelButton(QString::fromLatin1(caption), parent);
    button->setFont(PanelFont(13));
    SetHint(button, hint);
    return Placed(button, left, top, width, height);
}

// Labels size themselves to their caption, as the design's auto-sized labels do.
QLabel* Label(QWidget* parent, int left, int top, const char* caption, int pixels = 13,
              const QColor* color = nullptr, const char* hint = nullptr) {
    auto* label = new QLabel(QString::fromLatin1(caption), parent);
    label->setFont(PanelFont(pixels));
    if (color)
        SetTextColor(label, *color, QPalette::WindowText);
    SetHint(label, hint);
    label->move(left, top);
    label->adjustSize();
    return label;
}

// A scroll bar that stands for a value: Qt's scroll bars take the left and
// right keys the way scrolled content moves, against the thumb; here the
// thumb follows the key, as up and down already make it. Scroll bars draw no
// focus mark of their own, so the focused bar gets the style's focus frame.
class TValueBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;
    void SetWheelTarget(QWidget* target) { WheelTarget = target; }

protected:
    void paintEvent(QPaintEvent* event) override {
        QScrollBar::paintEvent(event);
        if (!hasFocus())
            return;
        QStylePainter painter(this);
        QStyleOptionFocusRect frame;
        frame.initFrom(this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
    }

    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        if (orientation() == Qt::Horizontal && (key == Qt::Key_Left || key == Qt::Key_Right)) {
            triggerAction(key == Qt::Key_Left ? SliderSingleStepSub : SliderSingleStepAdd);
            event->accept();
            return;
        }
        QScrollBar::keyPressEvent(event);
    }
    // A wheel turned over an unfocused bar is meant for the image beside it:
    // the bar hands it to the image area instead of changing a setting unasked.
    void wheelEvent(QWheelEvent* event) override {
        if (hasFocus() || !WheelTarget) {
            QScrollBar::wheelEvent(event);
            return;
        }
        QWheelEvent passed(WheelTarget->mapFromGlobal(event->globalPosition()),
                           event->globalPosition(), event->pixelDelta(), event->angleDelta(),
                           event->buttons(), event->modifiers(), event->phase(), event->inverted());
        QCoreApplication::sendEvent(WheelTarget, &passed);
        event->accept();
    }

private:
    QWidget* WheelTarget = nullptr;
};

QScrollBar* Bar(QWidget* parent, Qt::Orientation orientation, int left, int top, int width,
                int height, int maximum, int largeChange, const char* hint) {
    auto* bar = new TValueBar(orientation, parent);
    bar->setRange(0, maximum);
    bar->setSingleStep(1);
    bar->setPageStep(largeChange);
    // The bars take the focus so that the arrow keys move them by one step.
    bar->setFocusPolicy(Qt::StrongFocus);
    SetHint(bar, hint);
    return Placed(bar, left, top, width, height);
}

QLineEdit* Edit(QWidget* parent, int left, int top, int width, int height, const char* text,
                const QColor& color, const char* hint) {
    auto* edit = new QLineEdit(QString::fromLatin1(text), parent);
    edit->setFont(PanelFont(15));
    SetTextColor(edit, color, QPalette::Text);
    SetHint(edit, hint);
    return Placed(edit, left, top, width, height);
}

QGroupBox* Group(QWidget* parent, int left, int top, int width, int height, const char* title,
                 int pixels = 13) {
    auto* group = new QGroupBox(QString::fromLatin1(title), parent);
    group->setFont(PanelFont(pixels));
    return Placed(group, left, top, width, height);
}

} // namespace

QFont PanelFont(int pixels) {
    static const QString designFamily = QStringLiteral("ＭＳ Ｐゴシック");
    static const bool designFontPresent = QFontDatabase::hasFamily(designFamily);
    QFont font;
    font.setFamilies({designFamily, QStringLiteral("Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    // The system's sans-serif stands in where the design font is missing; it
    // runs wider, so a condensed cut keeps the captions inside their controls.
    if (!designFontPresent)
        font.setStretch(QFont::Condensed);
    return font;
}

void TMainForm::CreateControls() {
    setFont(PanelFont(12));
    auto* panel = new TPanel(Client);
    Panel1 = Placed(panel, 0, -4, 201, 560);
    Panel1->setFont(PanelFont(15));

    OpenFileBtn = Button(Panel1, 6, 8, 96, 22, "Load Image", "Load an image file (jpg/bmp)");
    ResumeSetBtn =
        Button(Panel1, 6, 32, 96, 21, "Resume setting", "Load previous setting for this image");
    GridONOFFBtn = Button(Panel1, 6, 56, 96, 22, "Grid on/off", "Show/Hide 'web'");
    BWCOToggleBtn = Button(Panel1, 6, 80, 96, 22, "BW/Color", "Toggle (Black/White - Color)");

    ReductionBox = Group(Panel1, 108, 0, 85, 106, "Reduction");
    SetHint(ReductionBox, "Reduce image");
    ReductionScrollBar =
        Bar(ReductionBox, Qt::Vertical, 12, 20, 21, 79, 20, 1, "Image size reduction");
    ReductionScrollBar->setMinimum(2);
    ReductionScrollBar->setValue(10);
    Label12 = Label(ReductionBox, 42, 24, "10%");
    CurReductionLabel = Label(ReductionBox, 42, 50, "50%", 15, &kGreen);
    Label11 = Label(ReductionBox, 42, 86, "100%");

    ExposureGroupBox = Group(Panel1, 1, 108, 192, 133, "Exposure");
    Label4 = Label(ExposureGroupBox, 32, 16, "Bright");
    ThresholdValLabel = Label(ExposureGroupBox, 88, 16, "0.500", 15, &kGreen);
    Label8 = Label(ExposureGroupBox, 144, 16, "Dark");
    ThresholdBar = Bar(ExposureGroupBox, Qt::Horizontal, 32, 34, 137, 15, 1000, 10, kThresholdHint);
    Label7 = Label(ExposureGroupBox, 52, 57, "L <-> H");
    Label1 = Label(ExposureGroupBox, 16, 73, "R");
    RedBar = Bar(ExposureGroupBox, Qt::Horizontal, 32, 72, 80, 15, 255, 1, kRedHint);
    Label2 = Label(ExposureGroupBox, 16, 93, "G");
    GreenBar = Bar(ExposureGroupBox, Qt::Horizontal, 32, 92, 80, 15, 255, 1, kGreenHint);
    Label3 = Label(ExposureGroupBox, 16, 113, "B");
    BlueBar = Bar(ExposureGroupBox, Qt::Horizontal, 32, 112, 80, 15, 255, 1, kBlueHint);
    RenewBWBtn = Button(ExposureGroupBox, 128, 72, 45, 22, "Apply", "Renew B/W image");

    OpennessGroupBox = Group(Panel1, 1, 241, 192, 101, "", 15);
    Label5 = Label(OpennessGroupBox, 8, 16, "Mean open. (%)");
    MeanOpnLabel = Label(OpennessGroupBox, 100, 16, "---.-%", 15, &kBlue,
                         "Mean canopy openness over the whole hemisphere");
    Label6 = Label(OpennessGroupBox, 8, 36, "Diffuse Site Factor (%)", 13, nullptr,
                   "Diffuse light penetration rate");
    Label9 = Label(OpennessGroupBox, 8, 52, "SOC:", 13, nullptr, "Standart overcast sky");
    SiteFctSOCLabel =
        Label(OpennessGroupBox, 43, 51, "---.-%", 15, &kBlue, "under Standard Overcast Sky");
    Label10 = Label(OpennessGroupBox, 100, 52, "UOC:", 13, nullptr, "Uniform overcast sky");
    SiteFctUOCLabel =
        Label(OpennessGroupBox, 140, 52, "---.-%", 15, &kBlue, "under Uniform Overcast Sky");
    CalcOpnBtn =
        Button(OpennessGroupBox, 41, 72, 45, 22, "Eval", "Estimate openness and Site Factors");
    CopyResultBtn = Button(OpennessGroupBox, 92, 72, 45, 22, "Copy",
                           "Copy openness and factors to the clipboard");
    MakeOpnFileBtn = Button(OpennessGroupBox, 141, 72, 45, 22, "Save..",
                            "Save openness of each cell of the web in a text file.");

    SunGroupBox = Group(Panel1, 1, 348, 192, 129, "Sun");
    Label13 = Label(SunGroupBox, 8, 18, "Lat.");
    LatitudeEdit =
        Edit(SunGroupBox, 40, 16, 41, 23, "35.5", kGreen, "Latitude (Negative for Southern hem.)");
    Label14 = Label(SunGroupBox, 8, 42, "Mon");
    MoEdit = Edit(SunGroupBox, 40, 40, 41, 23, "9", kGreen, "Month (1-12)");
    Label15 = Label(SunGroupBox, 8, 66, "Day");
    // This box's hint "Day" is switched off.
    DayEdit = Edit(SunGroupBox, 40, 64, 41, 23, "20", kGreen, nullptr);
    Label16 = Label(SunGroupBox, 96, 16, "Day length");
    DayLenLabel =
        Label(SunGroupBox, 114, 32, "---- min", 15, &kBlue, "Time duration from sunrise to sunset");
    Label17 = Label(SunGroupBox, 96, 58, "Sun penet.");
    SunPenetLabel = Label(SunGroupBox, 112, 70, "---- min", 15, &kBlue,
                          "Total time duration of solar beam penetration");
    DrawSunBtn = Button(SunGroupBox, 4, 96, 45, 22, "Draw", "Draw solar track ");
    ClearSunBtn = Button(SunGroupBox, 52, 96, 41, 22, "Clear", "Clear solar tracks");
    CopySunBtn = Button(SunGroupBox, 96, 96, 45, 22, "Copy", "Copy penetration time to clipborad");
    SaveSunBtn = Button(SunGroupBox, 144, 96, 45, 22, "Save",
                        "Save sun penetration at every minute to a text file");

    GroupBox1 = Group(Panel1, 1, 483, 189, 69, "LensType");
    EquiDistButton =
        Placed(new QRadioButton(QStringLiteral("EquiDistance"), GroupBox1), 10, 16, 96, 16);
    SetHint(EquiDistButton, "Analyze as equidistance Projection image");
    EquiSolidButton =
        Placed(new QRadioButton(QStringLiteral("EquiSolidAngle"), GroupBox1), 10, 32, 108, 17);
    SetHint(EquiSolidButton, "Analyze as equisolid angle projection image");
    OrthogonalButton =
        Placed(new QRadioButton(QStringLiteral("Orthogonal"), GroupBox1), 10, 49, 108, 17);
    SetHint(OrthogonalButton, "Analyze as orthogonal projection image");
    Label18 = Label(GroupBox1, 122, 8, "View Angle");
    ViewAngleApplyBtn = Button(GroupBox1, 130, 46, 53, 18, "Apply", nullptr);
    // On the panel, lying over the group box.
    ViewAngleEdit = Edit(Panel1, 132, 506, 51, 21, "180.0", kTeal, nullptr);
    ViewAngleEdit->raise();
    for (QScrollBar* bar : {ReductionScrollBar, ThresholdBar, RedBar, GreenBar, BlueBar})
        static_cast<TValueBar*>(bar)->SetWheelTarget(Client);
    StoredLineNotice = new QLabel(
        QString::fromUtf8("Stored settings not applied \u2014 Resume to use them"), Client);
    StoredLineNotice->setFont(PanelFont(15));
    StoredLineNotice->setAutoFillBackground(true);
    StoredLineNotice->setMargin(3);
    QPalette notice = StoredLineNotice->palette();
    notice.setColor(QPalette::Window, QColor(255, 236, 139));
    notice.setColor(QPalette::Button, QColor(255, 236, 139));
    notice.setColor(QPalette::WindowText, Qt::black);
    notice.setColor(QPalette::ButtonText, Qt::black);
    StoredLineNotice->setPalette(notice);
    StoredLineNotice->hide();
    SetTabOrder();
}

// The Tab key walks the panel from top to bottom, as the controls are read;
// the view angle's edit box comes before its Apply.
void TMainForm::SetTabOrder() {
    QWidget* const order[] = {
        OpenFileBtn, ResumeSetBtn, GridONOFFBtn, BWCOToggleBtn, ReductionScrollBar, ThresholdBar,
        RedBar, GreenBar, BlueBar, RenewBWBtn, CalcOpnBtn, CopyResultBtn, MakeOpnFileBtn,
        LatitudeEdit, MoEdit, DayEdit, DrawSunBtn, ClearSunBtn, CopySunBtn, SaveSunBtn,
        EquiDistButton, EquiSolidButton, OrthogonalButton, ViewAngleEdit, ViewAngleApplyBtn,
        // Last, the image area, where the arrow and +/- keys place the web.
        Client};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TMainForm::CreateMenu() {
    QMenuBar* bar = menuBar();
    // Menu hints are not displayed, so the actions carry none.
    LoadImage1 = bar->addAction(QStringLiteral("&LoadImage"));
    BW1 = bar->addAction(QStringLiteral("B&W/Color"));
    Eval1 = bar->addAction(QStringLiteral("&Evaluate"));
    ResumeSetting1 = bar->addAction(QStringLiteral("&ResumeSetting"));
    VerInfo1 = bar->addAction(QStringLiteral("Ver&Info"));
    Exit1 = bar->addAction(QStringLiteral("E&xit"));
    AnalysisMenu = bar->addMenu(QStringLiteral("&Analysis"));
    WebNumbers1 = AddAnalysisItem("&Web...", &TMainForm::WebNumbersClick);
    FitCircle1 = AddAnalysisItem("&Fit web to image circle", &TMainForm::FitCircleClick);
    ResultsTable1 = AddAnalysisItem("Results &table...", &TMainForm::ResultsTableClick);
    CreateCanopyItems();
    CreateCameraItems();
    CreateMaskItems();
}

QAction* TMainForm::AddAnalysisItem(const char* caption, void (TMainForm::*handler)(),
                                    QMenu* menu) {
    QAction* action = (menu ? menu : AnalysisMenu)->addAction(QString::fromLatin1(caption));
    AnalysisHandlers.emplace_back(action, handler);
    return action;
}

} // namespace zv
