// SPDX-License-Identifier: MIT
#include "app/CanopyDialog.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

namespace zv {

namespace {

// Builds the canopy dialog, translates between its controls and a TCanopyChoice, and fills its two
// tables. An edit by the user first updates which controls are enabled and then calls the Changed
// handler; results come back through ShowFigures or ShowProblem, which also switch Copy and Save
// on or off. While SetChoice moves the controls, the Setting flag holds Changed back. Several
// methods rely on the order of the lens list: the web's projection first, the named lenses next,
// the custom polynomial last.
constexpr int kWebProjectionIndex = 0;

// Empty fields are kept, so "a", two TABs and "b" give three cells and later columns stay under
// their headers.
QStringList Fields(const std::string& line) {
    return QString::fromStdString(line).split(QLatin1Char('\t'));
}

// The old items are deleted by clear(), but the table's size is not reset by it, so both counts
// are set anew. An empty header with no rows leaves a table of no cells. The table owns the new
// items.
void Fill(QTableWidget* table, const QStringList& header, const std::vector<QStringList>& rows) {
    table->clear();
    table->setColumnCount(int(header.size()));
    table->setHorizontalHeaderLabels(header);
    table->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(rows[size_t(r)].size()); ++c)
            table->setItem(r, c, new QTableWidgetItem(rows[size_t(r)][c]));
    table->resizeColumnsToContents();
}

QTableWidget* ReadOnlyTable(QWidget* parent) {
    auto* table = new QTableWidget(parent);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    return table;
}

// Two decimals also limit what the box holds: a value of 12.346 set from a stored choice becomes
// 12.35, and Choice() returns that.
QDoubleSpinBox* ZenithBox(QWidget* parent) {
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(0.0, 90.0);
    box->setDecimals(2);
    box->setSuffix(QStringLiteral("°"));
    return box;
}

} // namespace

// All four handlers must hold a callable: they are called without a test, and an empty
// std::function throws std::bad_function_call.
TCanopyDialog::TCanopyDialog(QWidget* owner, THandlers handlers)
    : QDialog(owner), Handlers(std::move(handlers)) {
    setWindowTitle(QStringLiteral("Canopy structure"));
    setModal(false);

    auto* zones = new QGroupBox(QStringLiteral("Zenith rings"), this);
    EqualRingsButton = new QRadioButton(QStringLiteral("&Equal rings"), zones);
    Lai2000Button = new QRadioButton(QStringLiteral("&LAI-2000 rings"), zones);
    StartBox = ZenithBox(zones);
    EndBox = ZenithBox(zones);
    CountBox = new QSpinBox(zones);
    // The spin boxes clamp what SetChoice puts in, so a stored count of 0 shows as 1.
    CountBox->setRange(1, kMaxRings);
    SegmentsBox = new QSpinBox(zones);
    SegmentsBox->setRange(1, kMaxSegments);
    auto* equal = new QHBoxLayout;
    equal->addWidget(EqualRingsButton);
    equal->addWidget(new QLabel(QStringLiteral("from"), zones));
    equal->addWidget(StartBox);
    equal->addWidget(new QLabel(QStringLiteral("to"), zones));
    equal->addWidget(EndBox);
    equal->addWidget(new QLabel(QStringLiteral("in"), zones));
    equal->addWidget(CountBox);
    equal->addStretch();
    auto* other = new QHBoxLayout;
    other->addWidget(Lai2000Button);
    other->addStretch();
    auto* segmentsLabel = new QLabel(QStringLiteral("&Segments"), zones);
    segmentsLabel->setBuddy(SegmentsBox); // Alt+S, and the label shows no "&"
    other->addWidget(segmentsLabel);
    other->addWidget(SegmentsBox);
    auto* zonesLayout = new QVBoxLayout(zones);
    zonesLayout->addLayout(equal);
    zonesLayout->addLayout(other);

    auto* lens = new QGroupBox(QStringLiteral("Lens function"), this);
    LensBox = new QComboBox(lens);
    LensBox->addItem(QStringLiteral("Web's projection"));
    for (const std::string& name : TLensFunction::Names())
        LensBox->addItem(QString::fromStdString(name));
    // Must stay the last item: Choice, SetChoice and EnableChoice recognise the custom lens by
    // count() - 1.
    LensBox->addItem(QStringLiteral("Custom polynomial"));
    VariableBox = new QComboBox(lens);
    // Index 0 is Relative and 1 is Radians, as Choice and SetChoice assume. A zenith of 45° gives
    // u = 0.5 in the first and about 0.785 in the second.
    VariableBox->addItem(QStringLiteral("u = zenith / 90°"));
    VariableBox->addItem(QStringLiteral("u = zenith in radians"));
    CoefficientsEdit = new QLineEdit(lens);
    CoefficientsEdit->setPlaceholderText(QStringLiteral("c1 c2 ... c5"));
    CoefficientsEdit->setToolTip(QStringLiteral("r/R = c1 u + c2 u² + ... , up to five terms"));
    auto* lensLayout = new QHBoxLayout(lens);
    lensLayout->addWidget(LensBox);
    lensLayout->addWidget(VariableBox);
    lensLayout->addWidget(CoefficientsEdit, 1);

    EstimatesTable = ReadOnlyTable(this);
    EstimatesTable->setMaximumHeight(70);
    RingTable = ReadOnlyTable(this);
    StatusLabel = new QLabel(this);
    StatusLabel->setWordWrap(true);
    CopyBtn = new QPushButton(QStringLiteral("&Copy"), this);
    CopyBtn->setToolTip(QStringLiteral("Copy the estimates to the clipboard"));
    SaveBtn = new QPushButton(QStringLiteral("Sa&ve..."), this);
    SaveBtn->setToolTip(QStringLiteral("Save the per-ring table as a tab-separated text file"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(StatusLabel, 1);
    buttons->addWidget(CopyBtn);
    buttons->addWidget(SaveBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(zones);
    layout->addWidget(lens);
    layout->addWidget(EstimatesTable);
    layout->addWidget(RingTable, 1);
    layout->addLayout(buttons);
    resize(760, 540); // the five or seven usual rings in view

    // Runs after all controls exist, since it touches them, and before the signals are connected,
    // so that building the dialog calls no handler.
    SetChoice(TCanopyChoice());
    // The enabled state follows even while SetChoice is at work; only the call to the owner is
    // held back, or one SetChoice would report several half-set choices.
    const auto changed = [this] {
        EnableChoice();
        if (!Setting)
            Handlers.Changed();
    };
    // The two radio buttons share a parent and exclude each other, so the toggling of one reports
    // a switch either way, and only once.
    connect(EqualRingsButton, &QRadioButton::toggled, this, changed);
    for (QDoubleSpinBox* box : {StartBox, EndBox})
        connect(box, &QDoubleSpinBox::valueChanged, this, changed);
    for (QSpinBox* box : {CountBox, SegmentsBox})
        connect(box, &QSpinBox::valueChanged, this, changed);
    for (QComboBox* box : {LensBox, VariableBox})
        connect(box, &QComboBox::currentIndexChanged, this, changed);
    connect(CoefficientsEdit, &QLineEdit::textChanged, this, changed);
    connect(CopyBtn, &QPushButton::clicked, this, [this] { Handlers.Copy(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { Handlers.Save(); });
}

// Disabled controls are read too: ring bounds and coefficients stay in the choice while LAI-2000
// rings or another lens are selected, and are there again on switching back.
TCanopyChoice TCanopyDialog::Choice() const {
    TCanopyChoice c;
    c.Lai2000 = Lai2000Button->isChecked();
    c.RingStart = StartBox->value();
    c.RingEnd = EndBox->value();
    c.RingCount = CountBox->value();
    c.Segments = SegmentsBox->value();
    // For the web's projection neither branch applies and the name stays empty.
    const int lens = LensBox->currentIndex();
    if (lens == LensBox->count() - 1)
        c.Lens = kCustomLens;
    else if (lens != kWebProjectionIndex)
        c.Lens = LensBox->currentText().toStdString();
    c.CustomVariable =
        VariableBox->currentIndex() == 1 ? TLensVariable::Radians : TLensVariable::Relative;
    // Runs of spaces count as one separator. Only a decimal point is understood, so "0.5 0,1"
    // gives 0.5 and NaN; the NaN keeps its place instead of shifting later terms to a lower power.
    for (const QString& text :
         CoefficientsEdit->text().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        const double value = text.toDouble(&ok);
        c.CustomCoefficients.push_back(ok ? value : std::numeric_limits<double>::quiet_NaN());
    }
    return c;
}

void TCanopyDialog::SetChoice(const TCanopyChoice& c) {
    Setting = true;
    (c.Lai2000 ? Lai2000Button : EqualRingsButton)->setChecked(true);
    StartBox->setValue(c.RingStart);
    EndBox->setValue(c.RingEnd);
    CountBox->setValue(c.RingCount);
    SegmentsBox->setValue(c.Segments);
    // A name is found in any letter case. An unknown one gives -1 from findText, which max() turns
    // into 0, the web's projection.
    int lens = kWebProjectionIndex;
    if (c.Lens == kCustomLens)
        lens = LensBox->count() - 1;
    else if (!c.Lens.empty())
        lens = std::max(0, LensBox->findText(QString::fromStdString(c.Lens), Qt::MatchFixedString));
    LensBox->setCurrentIndex(lens);
    VariableBox->setCurrentIndex(c.CustomVariable == TLensVariable::Radians ? 1 : 0);
    // With 17 significant digits the text reads back as the same double, though 0.1 then shows as
    // 0.10000000000000001.
    QStringList coefficients;
    for (const double value : c.CustomCoefficients)
        coefficients << QString::number(value, 'g', 17);
    CoefficientsEdit->setText(coefficients.join(QLatin1Char(' ')));
    // Called directly because a control set to the value it already has sends no signal, and in
    // the constructor none is connected yet.
    EnableChoice();
    Setting = false;
}

// Greys out controls without changing their values. The segments stay enabled for both kinds of
// ring.
void TCanopyDialog::EnableChoice() {
    const bool equal = EqualRingsButton->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{StartBox, EndBox, CountBox})
        w->setEnabled(equal);
    const bool custom = LensBox->currentIndex() == LensBox->count() - 1;
    VariableBox->setEnabled(custom);
    CoefficientsEdit->setEnabled(custom);
}

void TCanopyDialog::ShowFigures(const std::vector<std::string>& names,
                                const std::vector<std::string>& values,
                                const std::vector<std::string>& ringLines,
                                const std::vector<std::string>& warnings) {
    QStringList header;
    for (const std::string& name : names)
        header << QString::fromStdString(name);
    QStringList row;
    for (const std::string& value : values)
        row << QString::fromStdString(value);
    Fill(EstimatesTable, header, {row});
    // The first line is the header, so three lines make two table rows. With no lines the table is
    // emptied, and front() is not called on an empty vector.
    std::vector<QStringList> rings;
    for (size_t i = 1; i < ringLines.size(); ++i)
        rings.push_back(Fields(ringLines[i]));
    Fill(RingTable, ringLines.empty() ? QStringList() : Fields(ringLines.front()), rings);
    // One warning to a line. Without warnings the label is cleared, which also removes the text of
    // an earlier ShowProblem.
    std::string status;
    for (const std::string& warning : warnings)
        status += (status.empty() ? "" : "\n") + warning;
    StatusLabel->setText(QString::fromStdString(status));
    CopyBtn->setEnabled(true);
    SaveBtn->setEnabled(true);
}

void TCanopyDialog::ShowProblem(const std::string& text) {
    // Both tables are emptied so that figures of an earlier choice don't stand beside the problem,
    // and Copy and Save stay off until the next ShowFigures.
    Fill(EstimatesTable, {}, {});
    Fill(RingTable, {}, {});
    StatusLabel->setText(QString::fromStdString(text));
    CopyBtn->setEnabled(false);
    SaveBtn->setEnabled(false);
}

// Each show event calls Shown, so the handler must expect to run more than once in the dialog's
// life.
void TCanopyDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Handlers.Shown();
}

} // namespace zv
