// SPDX-License-Identifier: MIT
// Placing the web without dragging: the arrow and +/- keys on the image, the
// web typed by numbers, and the web fitted to the photograph's circle.
#include "app/Zenvale2Main.h"

#include "image/ImageCircle.h"
#include "image/uPhotograph.h"
#include "platform/Bitmap.h"

namespace zv {

namespace {

// Puts the web where key steps, typed numbers or a circle fit ask for it, by changing the sky
// model and then repainting through WebChanged. A cancelled dialog or a failed fit returns before
// that repaint. A failed fit that looks full-frame leads to an offer to cover the whole frame
// instead.
constexpr const char* kFitCaption = "Fit web to image circle";

} // namespace

void TMainForm::WebChanged() {
    Repaint();
}

void TMainForm::WebKeyStep(int dx, int dy, int dr) {
    if (!ImageLoaded)
        return;
    if (dx != 0 || dy != 0)
        Sky->MoveWeb(dx, dy);
    if (dr != 0)
        Sky->ResizeWeb(dr); // a step that would leave no radius is dropped
    WebChanged();
}

void TMainForm::WebNumbersClick() {
    TGridLoc current;
    Sky->GetGridLoc(current);
    const std::optional<TGridLoc> typed = Dialogs.AskWebLocation(current);
    // Cancelling and a zero or negative radius end alike: the web stays where it was, with no
    // message from here.
    if (!typed || typed->Radius <= 0)
        return;
    Sky->SetGridLoc(*typed);
    WebChanged();
}

void TMainForm::FitCircleClick() {
    if (!ImageLoaded)
        return;
    try {
        Sky->FitWebToImageCircle();
    } catch (const ENoImageCircle& e) {
        if (e.LooksFullFrame()) {
            OfferFullFrameWeb(e.what());
            return;
        }
        Dialogs.MessageBox("No image circle was found, so the web was not moved.", kFitCaption,
                           TMsgButtons::Ok, e.what());
        return;
    }
    WebChanged();
}

void TMainForm::OfferFullFrameWeb(const std::string& reason) {
    if (Dialogs.MessageBox("The photograph looks full-frame: no image circle was found.\r"
                           "Put the web on the whole frame, with the pixels off the image "
                           "unknown?",
                           kFitCaption, TMsgButtons::YesNo, reason) != TMsgResult::Yes)
        return;
    const TBitmap& image = Sky->PhotographRef().ColorImageRef();
    TGridLoc loc;
    // Read first, so that whatever loc holds besides the centre and radius goes back unchanged.
    Sky->GetGridLoc(loc);
    // Whole-number halves: a 3001 x 2000 image gets its centre at 1500, 1000.
    loc.CenterX = image.Width() / 2;
    loc.CenterY = image.Height() / 2;
    loc.Radius = FullFrameRadius(image.Width(), image.Height());
    Sky->SetGridLoc(loc);
    // The check mark and the model's flag are set together, so the control shows what the model
    // uses.
    OutsideUnknown1->setChecked(true);
    Sky->SetOutsideUnknown(true);
    WebChanged();
}

} // namespace zv
