// SPDX-License-Identifier: MIT
#include "app/SeasonDialog.h"

#include "app/SeasonChart.h"
#include "platform/Format.h"
#include "season/SeasonTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace zv {

namespace {

// The figures in the order of the columns, with their units; "" takes the
// chosen radiation unit.
struct TFigureRow {
    const char* Name;
    const char* Unit;
};
// ShowFigures matches these rows to its values by index, so their order must be the order in which
// the caller passes the values.
constexpr TFigureRow kRows[] = {
    {"Extraterrestrial (mean daily)", "W m\u207b\u00b2"},
    {"Above canopy, direct", ""},
    {"Above canopy, diffuse", ""},
    {"Above canopy, total", ""},
    {"Transmitted, direct", ""},
    {"Transmitted, diffuse", ""},
    {"Transmitted, total", ""},
    {"Share transmitted, direct", "%"},
    {"Share transmitted, diffuse", "%"},
    {"Share transmitted, total", "%"},
    {"Sun", "min"},
    {"Direct-beam penetration", "min"},
};
// Only where pixels may be unknown, after the others.
constexpr TFigureRow kUnknownRow = {"Sun on unknown pixels", "min"};
constexpr int kFigureRows = int(std::size(kRows));

// A number typed with the locale's decimal separator, or with '.'.
double Number(const QLineEdit* edit) {
    const std::string text = edit->text().trimmed().toStdString();
    // The locale's separator is tried first. With a comma locale, "0,5" is read in the first pass,
    // while "0.5" gets its chance in the second if the first throws.
    for (const char separator : {FormatSettings().DecimalSeparator, '.'}) {
        try {
            return StrToFloat(text, separator);
        } catch (const std::exception&) {
        }
    }
    // NaN marks empty or unreadable text without an exception, so Settings can be called while the
    // user is still typing.
    return std::numeric_limits<double>::quiet_NaN();
}

QString NumberText(double value) {
    // Shortest fixed-point form that reads back as the same double (no
    // exponent: 10 is "10", not "1e+01"), with the locale's separator.
    QString shortest = QString::number(value, 'g', 17);
    // For 0.45, zero and one decimals do not read back as the same double, and two do, so the text
    // is "0.45". A value that needs more than 17 decimals, or NaN, which equals nothing, keeps the
    // 17-digit form from above.
    for (int decimals = 0; decimals <= 17; ++decimals) {
        const QString candidate = QString::number(value, 'f', decimals);
        if (candidate.toDouble() == value) {
            shortest = candidate;
            break;
        }
    }
    // The separator is replaced last, because the read-back test above works with '.' whatever the
    // locale.
    return shortest.replace(QLatin1Char('.'), QLatin1Char(FormatSettings().DecimalSeparator));
}

QSpinBox* Box(QWidget* parent, int low, int high) {
    auto* box = new QSpinBox(parent);
    box->setRange(low, high);
    return box;
}

QLineEdit* Edit(QWidget* parent, const char* tip) {
    auto* edit = new QLineEdit(parent);
    edit->setToolTip(QString::fromUtf8(tip));
    edit->setMaximumWidth(110);
    return edit;
}

} // namespace

// Builds the controls, fills them with the default settings and only then connects their signals.
// Changed, Copy, Save, Shown and Closed are called without a test, so the caller must supply them;
// UseCamera may be left empty.
TSeasonDialog::TSeasonDialog(QWidget* owner, THandlers handlers)
    : QDialog(owner), Handlers(std::move(handlers)) {
    setWindowTitle(QStringLiteral("Season light"));
    setModal(false);

    auto* period = new QGroupBox(QStringLiteral("Site and period"), this);
    LatitudeEdit = Edit(period, "Degrees, negative south (-89.9 to 89.9)");
    StartMonthBox = Box(period, 1, 12);
    StartDayBox = Box(period, 1, 31);
    EndMonthBox = Box(period, 1, 12);
    EndDayBox = Box(period, 1, 31);
    ElevationEdit = Edit(period, "Site elevation in metres (-500 to 9000)");
    auto* periodLayout = new QGridLayout(period);
    const auto label = [](const char* text, QWidget* buddy, QWidget* parent) {
        auto* l = new QLabel(QString::fromUtf8(text), parent);
        // The buddy makes the letter after '&' in the label move the focus to the control.
        l->setBuddy(buddy);
        return l;
    };
    periodLayout->addWidget(label("&Latitude", LatitudeEdit, period), 0, 0);
    periodLayout->addWidget(LatitudeEdit, 0, 1);
    periodLayout->addWidget(label("Ele&vation (m)", ElevationEdit, period), 0, 2);
    periodLayout->addWidget(ElevationEdit, 0, 3);
    periodLayout->addWidget(label("&From month", StartMonthBox, period), 1, 0);
    periodLayout->addWidget(StartMonthBox, 1, 1);
    periodLayout->addWidget(new QLabel(QStringLiteral("day"), period), 1, 2);
    periodLayout->addWidget(StartDayBox, 1, 3);
    periodLayout->addWidget(label("&To month", EndMonthBox, period), 2, 0);
    periodLayout->addWidget(EndMonthBox, 2, 1);
    periodLayout->addWidget(new QLabel(QStringLiteral("day"), period), 2, 2);
    periodLayout->addWidget(EndDayBox, 2, 3);
    CameraDayBtn = new QPushButton(QStringLiteral("Photograph's latitude and date"), period);
    CameraDayBtn->setToolTip(
        QStringLiteral("The latitude the camera recorded, and the period of the day it was taken"));
    // Hidden explicitly, so that showing the dialog does not reveal it; OfferCameraDay decides
    // when it appears.
    CameraDayBtn->hide();
    periodLayout->addWidget(CameraDayBtn, 3, 0, 1, 4);

    auto* sky = new QGroupBox(QStringLiteral("Sky and atmosphere"), this);
    KtEdit = Edit(sky, "Cloudiness index: mean global / extraterrestrial radiation (0 to 1)");
    BeamEdit = Edit(sky, "Beam share of the global radiation (0 to 1)");
    BeamFromKtBox = new QCheckBox(QStringLiteral("from Kt"), sky);
    BeamFromKtBox->setToolTip(QStringLiteral("Beam fraction from Kt (Spitters et al. 1986)"));
    SpectralEdit = Edit(sky, "PAR share of the global radiation (0 to 1)");
    TauEdit = Edit(sky, "Clear-sky transmission coefficient of the atmosphere (0 to 1)");
    SolarConstantEdit = Edit(sky, "Solar constant, W m\u207b\u00b2");
    SkyBox = new QComboBox(sky);
    // Settings and SetSettings go by position: index 0 is UOC and 1 is SOC. In the units box
    // below, 0 is Mol and 1 is MJ.
    SkyBox->addItem(QStringLiteral("UOC"));
    SkyBox->addItem(QStringLiteral("SOC"));
    SkyBox->setToolTip(QStringLiteral("Overcast sky of the diffuse light"));
    UnitsBox = new QComboBox(sky);
    UnitsBox->addItem(QStringLiteral("mol m\u207b\u00b2 d\u207b\u00b9 (PAR)"));
    UnitsBox->addItem(QStringLiteral("MJ m\u207b\u00b2 d\u207b\u00b9 (global)"));
    auto* skyLayout = new QGridLayout(sky);
    skyLayout->addWidget(label("&Kt", KtEdit, sky), 0, 0);
    skyLayout->addWidget(KtEdit, 0, 1);
    skyLayout->addWidget(label("&Beam fraction", BeamEdit, sky), 0, 2);
    skyLayout->addWidget(BeamEdit, 0, 3);
    skyLayout->addWidget(BeamFromKtBox, 0, 4);
    skyLayout->addWidget(label("S&pectral fraction", SpectralEdit, sky), 1, 0);
    skyLayout->addWidget(SpectralEdit, 1, 1);
    skyLayout->addWidget(label("T&ransmissivity", TauEdit, sky), 1, 2);
    skyLayout->addWidget(TauEdit, 1, 3);
    skyLayout->addWidget(label("Solar co&nstant", SolarConstantEdit, sky), 2, 0);
    skyLayout->addWidget(SolarConstantEdit, 2, 1);
    skyLayout->addWidget(label("S&ky", SkyBox, sky), 2, 2);
    skyLayout->addWidget(SkyBox, 2, 3);
    skyLayout->addWidget(label("&Units", UnitsBox, sky), 3, 0);
    skyLayout->addWidget(UnitsBox, 3, 1, 1, 3);

    // A single column holds the values; the figures' names are the vertical header's items.
    FiguresTable = new QTableWidget(0, 1, this);
    FiguresTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FiguresTable->horizontalHeader()->hide();
    FiguresTable->horizontalHeader()->setStretchLastSection(true);
    FiguresTable->setMinimumWidth(300);
    FiguresTable->verticalHeader()->setDefaultSectionSize(FiguresTable->fontMetrics().height() + 6);
    // No scroll bar is needed, because SetFigureRows makes the table at least as tall as its rows.
    FiguresTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Must come after the row height is set above, since the table's minimum height is computed
    // from it.
    SetFigureRows(kFigureRows);
    Chart = new TSeasonChart(this);
    StatusLabel = new QLabel(this);
    StatusLabel->setWordWrap(true);
    CopyBtn = new QPushButton(QStringLiteral("&Copy"), this);
    CopyBtn->setToolTip(QStringLiteral("Copy the period's figures to the clipboard"));
    SaveBtn = new QPushButton(QStringLiteral("Sa&ve..."), this);
    SaveBtn->setToolTip(QStringLiteral("Save the per-day table as a tab-separated text file"));

    auto* settings = new QVBoxLayout;
    settings->addWidget(period);
    settings->addWidget(sky);
    settings->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(settings);
    top->addWidget(FiguresTable, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(StatusLabel, 1);
    buttons->addWidget(CopyBtn);
    buttons->addWidget(SaveBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Chart, 1);
    layout->addLayout(buttons);
    resize(980, 660);

    // Nothing is connected yet, so these first values reach the controls without a call to
    // Changed.
    SetSettings(TSeasonSettings());
    // Shared by all the settings' controls. The beam field follows the check box even while
    // SetSettings runs; the handler is held back until the user makes a change.
    const auto changed = [this] {
        BeamEdit->setEnabled(!BeamFromKtBox->isChecked());
        if (!Setting)
            Handlers.Changed();
    };
    // textChanged fires for each keystroke and also for setText, which is why changed has to look
    // at Setting.
    for (QLineEdit* edit :
         {LatitudeEdit, KtEdit, BeamEdit, SpectralEdit, TauEdit, ElevationEdit, SolarConstantEdit})
        connect(edit, &QLineEdit::textChanged, this, changed);
    for (QSpinBox* box : {StartMonthBox, StartDayBox, EndMonthBox, EndDayBox})
        connect(box, &QSpinBox::valueChanged, this, changed);
    for (QComboBox* box : {SkyBox, UnitsBox})
        connect(box, &QComboBox::currentIndexChanged, this, changed);
    connect(BeamFromKtBox, &QCheckBox::toggled, this, changed);
    connect(CopyBtn, &QPushButton::clicked, this, [this] { Handlers.Copy(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { Handlers.Save(); });
    // The lambda looks the handler up at each click, so an empty one makes the button do nothing.
    connect(CameraDayBtn, &QPushButton::clicked, this, [this] {
        if (Handlers.UseCamera)
            Handlers.UseCamera();
    });
}

void TSeasonDialog::OfferCameraDay(bool offered) {
    CameraDayBtn->setVisible(offered);
}

TSeasonSettings TSeasonDialog::Settings() const {
    TSeasonSettings s;
    s.Latitude = Number(LatitudeEdit);
    s.Start = {StartMonthBox->value(), StartDayBox->value()};
    s.End = {EndMonthBox->value(), EndDayBox->value()};
    s.Kt = Number(KtEdit);
    s.BeamFromKt = BeamFromKtBox->isChecked();
    // Read even while the field is disabled, so the typed fraction is kept beside the choice to
    // derive it from Kt.
    s.BeamFraction = Number(BeamEdit);
    s.SpectralFraction = Number(SpectralEdit);
    s.Transmissivity = Number(TauEdit);
    s.Elevation = Number(ElevationEdit);
    s.SolarConstant = Number(SolarConstantEdit);
    s.Sky = SkyBox->currentIndex() == 1 ? TSeasonSky::SOC : TSeasonSky::UOC;
    s.Units = UnitsBox->currentIndex() == 1 ? TSeasonUnits::MJ : TSeasonUnits::Mol;
    return s;
}

void TSeasonDialog::SetSettings(const TSeasonSettings& s) {
    // Each setter below may emit a change signal. Without this flag the handler would run on a
    // mixture of old and new values, such as a new start month with the old end. Changed is not
    // called afterwards either, so a caller that needs new figures must ask for them itself.
    Setting = true;
    LatitudeEdit->setText(NumberText(s.Latitude));
    StartMonthBox->setValue(s.Start.Month);
    StartDayBox->setValue(s.Start.Day);
    EndMonthBox->setValue(s.End.Month);
    EndDayBox->setValue(s.End.Day);
    KtEdit->setText(NumberText(s.Kt));
    BeamFromKtBox->setChecked(s.BeamFromKt);
    BeamEdit->setText(NumberText(s.BeamFraction));
    // Set here as well, because a check box that already has the wanted state emits no signal to
    // update the field.
    BeamEdit->setEnabled(!s.BeamFromKt);
    SpectralEdit->setText(NumberText(s.SpectralFraction));
    TauEdit->setText(NumberText(s.Transmissivity));
    ElevationEdit->setText(NumberText(s.Elevation));
    SolarConstantEdit->setText(NumberText(s.SolarConstant));
    SkyBox->setCurrentIndex(s.Sky == TSeasonSky::SOC ? 1 : 0);
    UnitsBox->setCurrentIndex(s.Units == TSeasonUnits::MJ ? 1 : 0);
    Setting = false;
}

void TSeasonDialog::SetFigureRows(int rows) {
    // An unchanged count keeps the rows and their header items, so repeated updates do not rebuild
    // them.
    if (FiguresTable->rowCount() == rows)
        return;
    // Shrinking drops the last row with its contents, so the minutes on unknown pixels do not
    // linger once they no longer apply.
    FiguresTable->setRowCount(rows);
    for (int r = 0; r < rows; ++r)
        FiguresTable->setVerticalHeaderItem(
            r, new QTableWidgetItem(
                   QString::fromUtf8(r < kFigureRows ? kRows[size_t(r)].Name : kUnknownRow.Name)));
    // Every figure in view, without scrolling.
    FiguresTable->setMinimumHeight(FiguresTable->verticalHeader()->defaultSectionSize() * rows +
                                   2 * FiguresTable->frameWidth() + 2);
}

// Fills the table and the chart, clears the status line and enables Copy and Save, which undoes
// ShowProblem. Text for ShowStatus must be given after this call, or it is erased.
void TSeasonDialog::ShowFigures(const std::vector<std::string>& values,
                                const std::vector<TSeasonDayFigures>& days, TSeasonUnits units,
                                std::optional<int32_t> unknownMinutes) {
    // The extra row must exist before its cell is set further down.
    SetFigureRows(kFigureRows + (unknownMinutes ? 1 : 0));
    const QString unit = QString::fromStdString(SeasonUnitText(units));
    // Bounded by both lists, so a shorter values is not read past its end.
    for (int r = 0; r < kFigureRows && r < int(values.size()); ++r) {
        // An empty unit means the chosen radiation unit: "Above canopy, direct" takes unit, while
        // "Sun" keeps its own "min".
        const char* own = kRows[size_t(r)].Unit;
        const QString text = QString::fromStdString(values[size_t(r)]) + QLatin1Char(' ') +
                             (*own ? QString::fromUtf8(own) : unit);
        // The table owns the item and deletes the one it replaces.
        FiguresTable->setItem(r, 0, new QTableWidgetItem(text));
    }
    // Tests whether a count was given, not its size, so 0 minutes still gets its row.
    if (unknownMinutes)
        FiguresTable->setItem(kFigureRows, 0,
                              new QTableWidgetItem(QString::number(*unknownMinutes) +
                                                   QLatin1Char(' ') +
                                                   QString::fromUtf8(kUnknownRow.Unit)));
    FiguresTable->resizeColumnsToContents();
    Chart->SetDays(days, SeasonUnitText(units));
    StatusLabel->setText(QString());
    CopyBtn->setEnabled(true);
    SaveBtn->setEnabled(true);
}

// Changes the line of text alone; figures, chart and buttons stay as they are.
void TSeasonDialog::ShowStatus(const std::string& text) {
    StatusLabel->setText(QString::fromStdString(text));
}

// Blanks the cells but keeps the rows and their names, so the table does not change height. Copy
// and Save stay off until ShowFigures turns them on again.
void TSeasonDialog::ShowProblem(const std::string& text) {
    for (int r = 0; r < FiguresTable->rowCount(); ++r)
        FiguresTable->setItem(r, 0, new QTableWidgetItem(QString()));
    Chart->Clear();
    StatusLabel->setText(QString::fromStdString(text));
    CopyBtn->setEnabled(false);
    SaveBtn->setEnabled(false);
}

void TSeasonDialog::showEvent(QShowEvent* event) {
    // Beside the window rather than over the photograph, where the screen
    // has room for it.
    if (!Placed && parentWidget()) {
        const QRect owner = parentWidget()->frameGeometry();
        const QScreen* screen = parentWidget()->screen();
        // Without a screen, room is a null rectangle that contains nothing, so the dialog is not
        // moved.
        const QRect room = screen ? screen->availableGeometry() : QRect();
        const QSize size = frameGeometry().size();
        QPoint beside(owner.right() + 8, owner.top());
        // Too wide for the room beside: against the screen's right edge,
        // which covers the least of the photograph.
        if (!room.contains(QRect(beside, size)))
            beside.setX(std::max(room.left(), room.right() - size.width()));
        // Tested again because the shift is horizontal only: a dialog that reaches below the
        // screen or is too wide for it is left where it was.
        if (room.contains(QRect(beside, size)))
            move(beside);
        // Set even when no move was made, so a later showing does not try again.
        Placed = true;
    }
    QDialog::showEvent(event);
    // Runs at every showing, not just the first, after the dialog's own handling.
    Handlers.Shown();
}

void TSeasonDialog::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // Tied to hiding rather than to a button, so Escape, the window's close button and a call to
    // hide() all report it.
    Handlers.Closed();
}

} // namespace zv
