/*
 * Switches the dialog's layouts when the root is enabled; the choice is not made again while the
 * dialog stays up.
 */
#include "sdk/store/RateUsOrientationManager.h"

#include "engine/render/Screen.h"
#include "sdk/store/GooglePlayReviewManager.h"

engine::GameObject* RateUsOrientationManager::ChosenLayout() const {
    const engine::ScreenOrientation orientation = engine::Screen::orientation();
    const bool portrait = orientation == engine::ScreenOrientation::Portrait ||
                          orientation == engine::ScreenOrientation::PortraitUpsideDown;
    const GooglePlayReviewManager* review = GooglePlayReviewManager::Instance();
    // Without a review manager the plain request is used, the same as for any value other than 1.
    const int type = review != nullptr ? review->ReviewDialogType : 2;
    if (type == 1) return portrait ? PortraitDialogType1.get() : LandscapeDialogType1.get();
    return portrait ? PortraitDialogType2.get() : LandscapeDialogType2.get();
}

void RateUsOrientationManager::OnEnable() {
    engine::GameObject* chosen = ChosenLayout();
    for (engine::GameObject* layout : {LandscapeDialogType1.get(), PortraitDialogType1.get(),
                                       LandscapeDialogType2.get(), PortraitDialogType2.get()}) {
        // The others go off before the chosen one goes on, so two layouts are never active
        // together; unset references are skipped.
        if (layout != nullptr && layout != chosen) layout->SetActive(false);
    }
    if (chosen != nullptr) chosen->SetActive(true);
}
