#pragma once
// AdBreakHandler: the gameplay's ad break. Every AdBreakTimer seconds of game time it checks whether at least
// that long has passed since the last full-screen ad and an interstitial for placement AdBreak is ready;
// then it counts down from 5 on its countdown display (5, 4, 3, 2, 1, 0, a second of game time each) and
// brings up the ad-break panel, whose control (AdBreakClose) asks for the interstitial. Whether the
// interstitial shows, is refused or fails, the panel and the countdown go away and the waiting starts again
// once it is over, so the panel never stays up over the game.
//
// A scene component of the gameplay HUD (content builds its panel); `instance` is the last one created.
// Game time: the ad break waits while the game is paused. Main thread only.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class AdBreakHandler : public engine::Component {
public:
    static constexpr std::string_view kPlace = "AdBreakHandler";
    static AdBreakHandler* instance();

    engine::Ref<engine::GameObject> adBreakPanel;  // shown when the countdown ends; its control: AdBreakClose
    engine::Ref<engine::GameObject> adBreakTimer;  // the countdown display
    engine::Ref<engine::Text> countdownText;
    int timerDuration = 5;
    float currentTimer = 0.0f;
    engine::Coroutine AdbreakCo;
    engine::Coroutine countdownCo;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Starts the waiting when the ad break is enabled and the SDK facade is open.
    void StartAdbreak();
    void stopAdbreak();
    // Starts the waiting again, without the checks.
    void RestartAdBreak();
    // The panel's control: asks for the ad-break interstitial.
    void AdBreakClose();

    // The countdown text of `seconds` left: rounded to the nearest whole number, halves to the even one.
    static int CountdownNumber(float seconds);

private:
    engine::Routine WaitingLoop();
    engine::Routine Countdown();
    void HidePanelAndCountdown();
    void ShowCountdownNumber();

    static engine::Ref<AdBreakHandler> instance_;
};
