// SPDX-License-Identifier: MIT
#include "app/WebDialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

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
    form->addRow(QStringLiteral("Centre &x (pixels)"), x);
    form->addRow(QStringLiteral("Centre &y (pixels)"), y);
    form->addRow(QStringLiteral("&Radius (pixels)"), radius);
    form->addRow(QStringLiteral("&North (degrees, clockwise from up)"), north);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    const auto check = [=] {
        buttons->button(QDialogButtonBox::Ok)
            ->setEnabled(x->hasAcceptableInput() && y->hasAcceptableInput() &&
                         radius->hasAcceptableInput() && north->hasAcceptableInput());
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
