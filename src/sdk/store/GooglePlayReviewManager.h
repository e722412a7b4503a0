#pragma once
// GooglePlayReviewManager: the store's in-app review prompt. This class carries the switches the placement
// document and remote configuration set and the calls the facade makes; the review flow itself (preload and
// launch) is filled in by the store work. Until then the prompt is never shown.
//
// A scene component in the splash scene; Instance() is the first one registered (or found in the loaded
// scenes). Main thread only.

#include "engine/core/Component.h"

class GooglePlayReviewManager : public engine::Component {
public:
    static GooglePlayReviewManager* Instance();

    bool EnableInAppReview = false;
    int ReviewDialogType = 2;

    void Awake() override;

    // Preloads a review flow (the facade calls it when it opens).
    void loadData();
    // Launches the review prompt; true when it was launched.
    bool ShowRateUsDialog();

private:
    static engine::Ref<GooglePlayReviewManager> instance_;
};
