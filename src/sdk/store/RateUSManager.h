#pragma once
// RateUSManager: the five-star rating dialog (dialog type 1).
//
// Each time it is shown every filled star is hidden, the close button closes the dialog, the lower button
// reads "Not Now". Choosing a star (EmptyStarModel) fills that many stars and turns the lower button into
// "Submit". The lower button always closes the dialog; only after a star was chosen does it also submit:
// the event "UserRatedInGame", then
//   4 or 5 stars ... the store's review prompt on the next frame and "GoodRatingGiven" (the review counts as
//                    given once the store's prompt was launched, see GooglePlayReviewManager)
//   1 to 3 stars ... "userhasreviewed" = 1 (the dialog is not offered again) and "BadRatingGiven".
//
// A scene component on one layout of the dialog (see RateUsOrientationManager). Main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class RateUSManager : public engine::Component {
public:
    static constexpr const char* kNotNow = "Not Now";
    static constexpr const char* kSubmit = "Submit";
    // From this many stars on, the rating goes on to the store's review prompt.
    static constexpr int kGoodRating = 4;

    std::vector<engine::Ref<engine::GameObject>> filledStars;  // in order: star 1 first
    engine::Ref<engine::Text> NotNowButtonTxt;
    engine::Ref<engine::Button> NotNowBtn;
    engine::Ref<engine::Button> CloseBtn;
    engine::Ref<engine::GameObject> parentObj;
    int mIndex = 0;

    void OnEnable() override;
    void OnDisable() override;

    void onRateClicked(int currentIndex);
    void closePanel();
    void closeButtonPressed();

private:
    int closeToken_ = 0;
    int notNowToken_ = 0;
};
