/*
 * Connects three buttons to two outcomes: one goes on to the store's review prompt, the other two
 * cancel. OnEnable binds the listeners and OnDisable unbinds them, with one token per button
 * carrying the link between the two. Both outcomes end in Hide.
 */
#include "sdk/store/RateUSManagerType2.h"

#include "sdk/core/Yieldra.h"

namespace {

// Replaces the listener `token` names on `button` with `fn`; the new token, or 0 without a button.
template <class Fn>
int Bind(engine::Button* button, int token, Fn fn) {
    if (button == nullptr) return 0;
    button->onClick.RemoveListener(token);
    return button->onClick.AddListener(std::move(fn));
}

// The token is taken by reference and zeroed even without a button, so no old token outlives the
// disable.
void Unbind(engine::Button* button, int& token) {
    if (button != nullptr) button->onClick.RemoveListener(token);
    token = 0;
}

}  // namespace

void RateUSManagerType2::OnEnable() {
    engine::Ref<RateUSManagerType2> self(this);
    auto close = [self] {
        if (RateUSManagerType2* m = self.get()) m->closePanel();
    };
    // Both buttons share one handler, so the cancel event does not tell them apart.
    notNowToken_ = Bind(NotNowBtn.get(), notNowToken_, close);
    closeToken_ = Bind(CloseBtn.get(), closeToken_, close);
    reviewToken_ = Bind(ReviewButton.get(), reviewToken_, [self] {
        if (RateUSManagerType2* m = self.get()) m->onReviewClicked();
    });
}

void RateUSManagerType2::OnDisable() {
    Unbind(NotNowBtn.get(), notNowToken_);
    Unbind(CloseBtn.get(), closeToken_);
    Unbind(ReviewButton.get(), reviewToken_);
}

void RateUSManagerType2::Hide() {
    gameObject().SetActive(false);
    if (engine::GameObject* parent = parentObj.get()) parent->SetActive(false);
}

void RateUSManagerType2::onReviewClicked() {
    if (Yieldra* sdk = Yieldra::Current()) {
        sdk->logEvent("UserRatedInGame");
        sdk->openReviewDialogByGoogle();
    }
    // Hides directly instead of through closePanel, which would also log a cancelled rating; it
    // runs without an SDK too.
    Hide();
}

void RateUSManagerType2::closePanel() {
    Hide();
    if (Yieldra* sdk = Yieldra::Current()) sdk->logEvent("UserCancelledRating");
}
