#pragma once
// RateUSManagerType2: the plain review request (dialog type 2). Its review button records the request
// ("UserRatedInGame"), asks for the store's review prompt on the next frame and closes the dialog; "Not
// Now" and the close button close it with the event "UserCancelledRating". The review counts as given once
// the store's prompt was launched (see GooglePlayReviewManager).
//
// A scene component on one layout of the dialog (see RateUsOrientationManager). Main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

class RateUSManagerType2 : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> filledStars;  // decoration: the five stars of the request
    engine::Ref<engine::Button> NotNowBtn;
    engine::Ref<engine::Button> ReviewButton;
    engine::Ref<engine::Button> CloseBtn;
    engine::Ref<engine::GameObject> parentObj;

    void OnEnable() override;
    void OnDisable() override;

    void onReviewClicked();
    void closePanel();

private:
    void Hide();

    int notNowToken_ = 0;
    int reviewToken_ = 0;
    int closeToken_ = 0;
};
