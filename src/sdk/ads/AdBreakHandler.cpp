/*
 * Runs the ad break as a chain of two coroutines: a waiting loop that ends by starting the
 * countdown, and a countdown that ends by raising the panel. Closing the panel requests the
 * interstitial, and the end of that request starts the loop again. The two coroutine handles are
 * kept so that a restart can stop whatever still runs.
 */
#include "sdk/ads/AdBreakHandler.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Text.h"
#include "sdk/ads/AdsShared.h"
#include "sdk/core/SdkLog.h"
#include "sdk/core/Yieldra.h"

engine::Ref<AdBreakHandler> AdBreakHandler::instance_;

AdBreakHandler* AdBreakHandler::instance() {
    return instance_.get();
}

int AdBreakHandler::CountdownNumber(float seconds) {
    return engine::Mathf::RoundToInt(seconds);
}

void AdBreakHandler::Awake() {
    instance_ = this;
}

void AdBreakHandler::OnDestroy() {
    // A newer handler may have taken the instance over; the old one must not clear it.
    if (instance_.get() == this) instance_.reset();
}

void AdBreakHandler::Start() {
    HidePanelAndCountdown();
    StartAdbreak();
}

void AdBreakHandler::StartAdbreak() {
    const Yieldra* sdk = Yieldra::Instance();
    // A refused start leaves nothing behind that tries again, and does not stop a loop already
    // running.
    if (sdk == nullptr || !sdk->EnableAdBreak || !sdk->AdsSDKInitialized) return;
    RestartAdBreak();
}

void AdBreakHandler::stopAdbreak() {
    if (AdbreakCo.running()) StopCoroutine(AdbreakCo);
    if (countdownCo.running()) StopCoroutine(countdownCo);
    AdbreakCo = engine::Coroutine();
    countdownCo = engine::Coroutine();
}

void AdBreakHandler::RestartAdBreak() {
    // Stopping first keeps two loops from running side by side.
    stopAdbreak();
    AdbreakCo = StartCoroutine(WaitingLoop());
}

engine::Routine AdBreakHandler::WaitingLoop() {
    while (true) {
        Yieldra* sdk = Yieldra::Instance();
        if (sdk == nullptr) co_return;
        SdkLog::Log(kPlace,
                    "Time : " + ads_detail::SecondsText(Yieldra::UtcNowSeconds() - sdk->lastAdShownTime));
        // At least one second, so a timer of 0 or less cannot make the loop spin without waiting.
        co_await engine::WaitForSeconds(static_cast<float>(std::max(sdk->AdBreakTimer, 1)));
        // Fetched again because the facade may have gone during the wait.
        sdk = Yieldra::Instance();
        if (sdk == nullptr) co_return;
        const double since = Yieldra::UtcNowSeconds() - sdk->lastAdShownTime;
        // With a timer of 30 and an ad shown 20 seconds into the wait, 10 seconds have passed at
        // the check, so another full 30 are waited.
        if (since >= static_cast<double>(sdk->AdBreakTimer) &&
            sdk->isInterestitialAvailable(Yieldra::Placeholders::AdBreak, false)) {
            timerDuration = 5;
            currentTimer = 5.0f;
            countdownCo = StartCoroutine(Countdown());
            co_return;
        }
    }
}

void AdBreakHandler::ShowCountdownNumber() {
    if (engine::Text* text = countdownText.get()) text->text = std::to_string(CountdownNumber(currentTimer));
}

engine::Routine AdBreakHandler::Countdown() {
    if (engine::GameObject* timer = adBreakTimer.get()) timer->SetActive(true);
    ShowCountdownNumber();
    // Five one-second waits take currentTimer from 5 to 0; then the panel replaces the countdown
    // display.
    while (currentTimer > 0.0f) {
        co_await engine::WaitForSeconds(1.0f);
        currentTimer -= 1.0f;
        ShowCountdownNumber();
    }
    if (engine::GameObject* panel = adBreakPanel.get()) panel->SetActive(true);
    if (engine::GameObject* timer = adBreakTimer.get()) timer->SetActive(false);
}

void AdBreakHandler::HidePanelAndCountdown() {
    if (engine::GameObject* panel = adBreakPanel.get()) panel->SetActive(false);
    if (engine::GameObject* timer = adBreakTimer.get()) timer->SetActive(false);
}

void AdBreakHandler::AdBreakClose() {
    Yieldra* sdk = Yieldra::Instance();
    // The request can outlast this component, so its end goes through a Ref that is checked, not
    // through a bare this.
    engine::Ref<AdBreakHandler> self(this);
    auto over = [self] {
        if (AdBreakHandler* handler = self.get()) {
            handler->HidePanelAndCountdown();
            handler->RestartAdBreak();
        }
    };
    // The panel goes and the waiting starts again however the request ends: shown and closed, refused or
    // failed (a refused request runs its failed action at once).
    if (sdk == nullptr) {
        over();
        return;
    }
    sdk->ShowInterestitialFor(Yieldra::Placeholders::AdBreak, "Ad_Break", over, over);
}
