// SPDX-License-Identifier: MIT
#include "app/WebDialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <algorithm>
#include <utility>

namespace zv {

namespace {

// Far beyond any photograph, yet safe from overflow in the web's squares.
constexpr int kMaxPosition = 1000000;

QLineEdit* NumberBox(QDialog& dialog, const QString& text, QValidator* validator) {
    auto* box = new QLineEdit(text, &dialog);
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("-0000000.000")));
    validator->setParent(box);
    box->setValidator(validator);
    return box;
}

// Whole pixels in plain digits, whatever the locale's digit grouping.
QIntValidator* Pixels(int low) {
    auto* validator = new QIntValidator(low, kMaxPosition);
    validator->setLocale(QLocale::c());
    return validator;
}

// A row of the form: the box and, beside it, its range, shown while the
// box's value lies outside it.
QLabel* AddField(QFormLayout& form, const QString& caption, QLineEdit* box, const QString& range,
                 const char* name) {
    auto* row = new QHBoxLayout;
    row->addWidget(box);
    auto* label = new QLabel(range, box->parentWidget());
    label->setObjectName(QLatin1String(name));
    // Its room is kept while hidden, so the dialog does not jump.
    QSizePolicy policy = label->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    label->setSizePolicy(policy);
    row->addWidget(label);
    auto* captionLabel = new QLabel(caption, box->parentWidget());
    captionLabel->setBuddy(box); // the caption's access key reaches the box
    form.addRow(captionLabel, row);
    return label;
}

} // namespace

std::optional<TGridLoc> ShowWebDialog(QWidget* owner, const TGridLoc& current) {
    QDialog dialog(owner);
    dialog.setWindowTitle(QStringLiteral("Web"));
    const QLocale locale;
    QLineEdit* x = NumberBox(dialog, QString::number(current.CenterX), Pixels(-kMaxPosition));
    QLineEdit* y = NumberBox(dialog, QString::number(current.CenterY), Pixels(-kMaxPosition));
    QLineEdit* radius = NumberBox(dialog, QString::number(current.Radius), Pixels(1));
    auto* northValidator = new QDoubleValidator(-360.0, 360.0, 3);
    northValidator->setNotation(QDoubleValidator::StandardNotation);
    QLineEdit* north = NumberBox(dialog, locale.toString(current.North, 'f', 3), northValidator);

    auto* form = new QFormLayout(&dialog);
    const QString pixels = QStringLiteral("%1 to %2").arg(-kMaxPosition).arg(kMaxPosition);
    const std::pair<QLineEdit*, QLabel*> fields[] = {
        {x, AddField(*form, QStringLiteral("Centre &x (pixels)"), x, pixels, "CentreXRange")},
        {y, AddField(*form, QStringLiteral("Centre &y (pixels)"), y, pixels, "CentreYRange")},
        {radius, AddField(*form, QStringLiteral("&Radius (pixels)"), radius,
                          QStringLiteral("1 to %1").arg(kMaxPosition), "RadiusRange")},
        {north, AddField(*form, QStringLiteral("&North (degrees, clockwise from up)"), north,
                         locale.toString(-360.0, 'f', 3) + QStringLiteral(" to ") +
                             locale.toString(360.0, 'f', 3),
                         "NorthRange")}};
    // One width for every range, so that the boxes line up.
    int rangeWidth = 0;
    for (const auto& field : fields)
        rangeWidth = std::max(rangeWidth, field.second->sizeHint().width());
    for (const auto& field : fields)
        field.second->setMinimumWidth(rangeWidth);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    const auto check = [=] {
        bool all = true;
        for (const auto& [box, range] : fields) {
            // The range shows beside the field whose value OK waits for.
            range->setVisible(!box->hasAcceptableInput());
            all = all && box->hasAcceptableInput();
        }
        buttons->button(QDialogButtonBox::Ok)->setEnabled(all);
    };
    for (QLineEdit* box : {x, y, radius, north})
        QObject::connect(box, &QLineEdit::textChanged, &dialog, check);
    check();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    TGridLoc loc = current;
    loc.CenterX = x->text().toInt();
    loc.CenterY = y->text().toInt();
    loc.Radius = radius->text().toInt();
    loc.North = locale.toDouble(north->text());
    return loc;
}

} // namespace zv
