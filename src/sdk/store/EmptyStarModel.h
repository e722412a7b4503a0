#pragma once
// EmptyStarModel: one empty-star button of the five-star rating dialog. While it is shown, a click on its
// own button chooses `currentIndex` stars on the dialog (RateUSManager::onRateClicked).
//
// A scene component on the star's button object. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class RateUSManager;

class EmptyStarModel : public engine::Component {
public:
    engine::Ref<RateUSManager> manager;
    int currentIndex = 1;  // 1 to 5

    void OnEnable() override;
    void OnDisable() override;

private:
    int token_ = 0;
};
