#pragma once
// DailyRewardManager: the daily-reward calendar of the main menu, on its panel. One card per day; the card
// of the current day can be claimed once its wait is over: claiming pays its cash (MainMenuManager::
// UpdateCash), starts a 24-hour wait for the next card and advances the day; after the last card the
// calendar starts over with every mark cleared. Missed days cost nothing. Published as `Instance` on
// creation (the first live instance wins).
//
// Time is the device's wall clock in UTC (engine::WallClock), so a change of time zone or of daylight saving
// moves nothing. The clock can still be set by hand: a stored wait that ends more than 24 hours from now
// (the clock went back) is shortened to 24 hours from now, and the timer shows the whole hours left (never
// more than "24:00:00"); a clock set forward makes the next card claimable, one card per claim, each claim
// starting a new 24-hour wait. Stored values are checked when loaded: a "CurrentDay" outside the calendar
// starts it over at the first card with every mark cleared, and a "NextRewardTime" that is not a valid time
// counts as absent (the card is claimable); both are said in the log and saved at once.
//
// State goes through DailyRewardSave. Missing optional texts, indicators and marks are skipped; a `rewards`
// list shorter than the cards pays nothing for the uncovered days but still advances the day. Main thread.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "frontend/DailyReward.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class DailyRewardManager : public engine::Component {
public:
    static engine::Ref<DailyRewardManager> Instance;
    static constexpr double kWaitSeconds = 24.0 * 3600.0;
    static constexpr const char* kAvailableText = "Reward Available!";

    std::vector<engine::Ref<engine::Button>> rewardButtons;
    std::vector<engine::Ref<engine::GameObject>> claimedMarks;
    std::vector<engine::Ref<engine::GameObject>> availableIndicators;
    engine::Ref<engine::GameObject> CongratulationsPanel;
    std::vector<DailyReward> rewards;
    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::Text> rewardInfoText;
    engine::Ref<engine::Text> currentDayText;
    engine::Ref<engine::GameObject> content;

    int currentDay = 0;
    double nextRewardTime = 0.0;  // UTC, seconds since 1970-01-01T00:00:00Z
    bool rewardAvailable = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    void OnRewardButtonClicked(int index);
    void ClaimReward();
    void UpdateUI();
    void UpdateCardSizes();
    void LoadData();
    void SaveData();
    void ResetClaimedMarks();
    void TapToContinue();

    // "HH:MM:SS" of a wait of `seconds` (whole hours, rounded down to the second; 0 and below: "00:00:00").
    static std::string FormatRemaining(double seconds);

private:
    int dayCount() const { return static_cast<int>(rewardButtons.size()); }
    // Shortens a wait that ends more than 24 hours from `now`; true when it did.
    bool ClampWait(double now);
};
