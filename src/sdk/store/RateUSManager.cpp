/*
 * Drives a star-rating dialog whose lower button has two roles, with the button's label text as
 * the state. OnEnable sets the label back to kNotNow, onRateClicked changes it to kSubmit, and
 * closeButtonPressed reads it to decide whether to submit. Changing the label anywhere else would
 * change what the button does.
 */
#include "sdk/store/RateUSManager.h"

#include <cstddef>

#include "sdk/core/Yieldra.h"

void RateUSManager::OnEnable() {
    // mIndex keeps its earlier value here, but it is not submitted until a new star click sets it
    // and the label.
    for (const auto& star : filledStars) {
        if (engine::GameObject* s = star.get()) s->SetActive(false);
    }
    engine::Ref<RateUSManager> self(this);
    if (engine::Button* close = CloseBtn.get()) {
        close->onClick.RemoveListener(closeToken_);
        closeToken_ = close->onClick.AddListener([self] {
            if (RateUSManager* m = self.get()) m->closePanel();
        });
    }
    if (engine::Button* notNow = NotNowBtn.get()) {
        notNow->onClick.RemoveListener(notNowToken_);
        notNowToken_ = notNow->onClick.AddListener([self] {
            if (RateUSManager* m = self.get()) m->closeButtonPressed();
        });
    }
    if (engine::Text* label = NotNowButtonTxt.get()) label->text = kNotNow;
}

void RateUSManager::OnDisable() {
    if (engine::Button* notNow = NotNowBtn.get()) notNow->onClick.RemoveListener(notNowToken_);
    if (engine::Button* close = CloseBtn.get()) close->onClick.RemoveListener(closeToken_);
    notNowToken_ = 0;
    closeToken_ = 0;
}

void RateUSManager::onRateClicked(int currentIndex) {
    mIndex = currentIndex;
    for (std::size_t i = 0; i < filledStars.size(); ++i) {
        // Indexes start at 0, so a choice of 3 shows entries 0 to 2 and hides the rest; a lower
        // second choice removes stars again.
        if (engine::GameObject* s = filledStars[i].get()) s->SetActive(static_cast<int>(i) < mIndex);
    }
    if (engine::Text* label = NotNowButtonTxt.get()) label->text = kSubmit;
}

void RateUSManager::closePanel() {
    gameObject().SetActive(false);
    if (engine::GameObject* parent = parentObj.get()) parent->SetActive(false);
}

void RateUSManager::closeButtonPressed() {
    const engine::Text* label = NotNowButtonTxt.get();
    // Without a label the button can only close the dialog.
    const bool submit = label != nullptr && label->text == kSubmit;
    // Taken before closePanel deactivates the dialog, so the submission uses the state at the
    // click.
    const int stars = mIndex;
    closePanel();
    if (!submit) return;
    Yieldra* sdk = Yieldra::Current();
    if (sdk == nullptr) return;
    sdk->logEvent("UserRatedInGame");
    if (stars >= kGoodRating) {
        sdk->openReviewDialogByGoogle();
        sdk->logEvent("GoodRatingGiven");
    } else {
        sdk->setUserReviewValue(1);
        sdk->logEvent("BadRatingGiven");
    }
}
