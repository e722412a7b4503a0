#pragma once
// RateUsOrientationManager: picks the layout of the custom rating dialog each time the dialog is shown.
// Portrait and upside-down portrait screens get the portrait layout, every other orientation the landscape
// one; GooglePlayReviewManager::ReviewDialogType 1 selects the five-star dialog (type 1), any other value
// the plain review request (type 2). The chosen layout is switched on and the other three off.
//
// A scene component on the dialog's root object (Yieldra::RateUsDialog). Main thread only.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class RateUsOrientationManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> LandscapeDialogType1;
    engine::Ref<engine::GameObject> PortraitDialogType1;
    engine::Ref<engine::GameObject> LandscapeDialogType2;
    engine::Ref<engine::GameObject> PortraitDialogType2;

    void OnEnable() override;

    // The layout the current screen and dialog type call for (null when that layout is not set).
    engine::GameObject* ChosenLayout() const;
};
