/*
 * Ties a star button's click to the rating dialog while the star is enabled, with the listener's
 * token linking OnEnable to OnDisable.
 */
#include "sdk/store/EmptyStarModel.h"

#include "engine/ui/Button.h"
#include "sdk/store/RateUSManager.h"

void EmptyStarModel::OnEnable() {
    auto* button = GetComponent<engine::Button>();
    if (button == nullptr) return;
    // Removing the previous listener first keeps repeated enabling from making one click count
    // twice.
    button->onClick.RemoveListener(token_);
    engine::Ref<EmptyStarModel> self(this);
    token_ = button->onClick.AddListener([self] {
        EmptyStarModel* star = self.get();
        if (star == nullptr) return;
        if (RateUSManager* dialog = star->manager.get()) dialog->onRateClicked(star->currentIndex);
    });
}

void EmptyStarModel::OnDisable() {
    if (auto* button = GetComponent<engine::Button>()) button->onClick.RemoveListener(token_);
    token_ = 0;
}
