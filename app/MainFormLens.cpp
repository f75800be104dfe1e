// SPDX-License-Identifier: MIT
// Projection and view angle: the LensType radio buttons and Apply.
#include "app/Zenvale2Main.h"

#include "platform/Format.h"

#include <QLineEdit>
#include <QRadioButton>

namespace zv {

void TMainForm::EquiDistButtonClick() {
    if (LensType == 0)
        return;
    Dialogs.ShowMessage("EquiDistance Projection");
    SetLensType(0);
}

void TMainForm::EquiSolidButtonClick() {
    if (LensType == 1)
        return;
    Dialogs.ShowMessage("EquiSolid Angle Projection");
    SetLensType(1);
}

void TMainForm::OrthogonalButtonClick() {
    if (LensType == 2)
        return;
    Dialogs.ShowMessage("Orthogonal Projection");
    SetLensType(2);
}

void TMainForm::SetLensType(int lensType) {
    LensType = lensType;
    Sky->SetLensType(lensType);
    // Checking from the program runs no click handler here; with LensType
    // already stored one would find no change anyway.
    if (LensType == 0)
        EquiDistButton->setChecked(true);
    else if (LensType == 1)
        EquiSolidButton->setChecked(true);
    else if (LensType == 2)
        OrthogonalButton->setChecked(true);
    if (ImageLoaded) {
        WebVisible = true;
        Sky->SetWebVisible(true);
        Repaint();
    }
}

void TMainForm::ViewAngleApplyBtnClick() {
    SetOuterHorizon(StrToFloat(ViewAngleEdit->text().toStdString()));
}

void TMainForm::SetOuterHorizon(double viewAngle) {
    ViewAngle = viewAngle;
    ViewAngleEdit->setText(QString::fromStdString(Format("%.1f", viewAngle)));
    Sky->SetEdgeZenith(ViewAngle / 2);
    if (ImageLoaded) {
        WebVisible = true;
        Sky->SetWebVisible(true);
        Repaint();
    }
}

} // namespace zv
