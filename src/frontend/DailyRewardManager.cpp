/*
 * Runs a calendar of cash rewards with a wait between claims. Start restores the saved progress
 * and connects the buttons, Update counts down to the next reward, and ClaimReward pays, moves to
 * the next day, starts the wait and saves. currentDay (counted from 0), rewardAvailable and
 * nextRewardTime (Unix seconds) drive the display. Which days are claimed is held in the active
 * state of the claimedMarks objects, so these must be right before SaveData runs. The wait follows
 * the wall clock and so also passes while the game is closed.
 */
#include "frontend/DailyRewardManager.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/WallClock.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frontend/DailyRewardSave.h"
#include "frontend/MainMenuManager.h"
#include "frontend/MenuJournal.h"

engine::Ref<DailyRewardManager> DailyRewardManager::Instance;

namespace {

double Now() {
    return engine::WallClock::UnixTimeNow();
}

// Returns null for an index outside the list, so the mark and indicator lists may be shorter than
// the calendar.
engine::GameObject* At(const std::vector<engine::Ref<engine::GameObject>>& list, int i) {
    if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(i)].get();
}

}  // namespace

void DailyRewardManager::Awake() {
    // The first manager to awake keeps the slot while its reference holds; a later one does not
    // replace it.
    if (!Instance) Instance = this;
}

void DailyRewardManager::Start() {
    // The listeners hold a Ref and test it at the click instead of keeping a bare this pointer.
    engine::Ref<DailyRewardManager> self(this);
    for (int i = 0; i < dayCount(); ++i) {
        // The index is unchecked here and in the other loops over days, so rewardButtons needs at
        // least dayCount() elements.
        if (engine::Button* button = rewardButtons[static_cast<std::size_t>(i)].get()) {
            button->onClick.AddListener([self, i] {
                if (DailyRewardManager* m = self.get()) m->OnRewardButtonClicked(i);
            });
        }
    }
    // Loading comes first because both display updates read currentDay and rewardAvailable.
    LoadData();
    UpdateUI();
    UpdateCardSizes();
}

std::string DailyRewardManager::FormatRemaining(double seconds) {
    // The negated comparison also sends a value that is not a number to the zero text.
    if (!(seconds > 0.0)) return "00:00:00";
    // Fractions are dropped and hours do not wrap into days: 3725.9 gives 01:02:05 and 86400 gives
    // 24:00:00.
    const auto total = static_cast<long long>(std::floor(seconds));
    return fmt::format("{:02}:{:02}:{:02}", total / 3600, (total / 60) % 60, total % 60);
}

// Limits the wait to kWaitSeconds from now, since setting the clock back would otherwise lengthen
// it: a reward due in 30 hours becomes due in 24. Returns true when it changed nextRewardTime,
// which tells the caller to save.
bool DailyRewardManager::ClampWait(double now) {
    if (nextRewardTime - now <= kWaitSeconds) return false;
    engine::Debug::LogWarning(fmt::format(
        "DailyRewardManager: the next reward was due {:.0f} hours from now (the device clock was set back?); "
        "it is due 24 hours from now",
        (nextRewardTime - now) / 3600.0));
    nextRewardTime = now + kWaitSeconds;
    return true;
}

void DailyRewardManager::LoadData() {
    const DailyRewardSave save = DailyRewardSave::Load(static_cast<std::size_t>(dayCount()));
    const double now = Now();
    bool mended = false;
    currentDay = save.CurrentDay;
    std::vector<bool> marks = save.claimed;
    // Day 0 is accepted even when the calendar has no days, so an empty calendar does not count as
    // damaged data.
    if (currentDay < 0 || (currentDay >= dayCount() && currentDay != 0)) {
        engine::Debug::LogWarning(
            fmt::format("DailyRewardManager: the stored CurrentDay {} is outside the calendar of {} days; it "
                        "starts over at "
                        "day 1",
                        currentDay, dayCount()));
        currentDay = 0;
        // The marks belong to the progress being discarded, so they are cleared along with the
        // day.
        marks.assign(marks.size(), false);
        mended = true;
    }
    std::optional<std::int64_t> ticks;
    if (save.NextRewardTime) {
        ticks = DailyRewardSave::DecodeTime(*save.NextRewardTime);
        if (!ticks) {
            engine::Debug::LogWarning("DailyRewardManager: the stored NextRewardTime \"" +
                                      *save.NextRewardTime + "\" is not a time; the reward is available now");
            mended = true;
        }
    }
    if (ticks) {
        nextRewardTime = DailyRewardSave::UnixSecondsFromTicks(*ticks);
        if (ClampWait(now)) mended = true;
        // A stored flag of 1 keeps an unclaimed reward available even if the clock now reads
        // earlier than its due time.
        rewardAvailable = now >= nextRewardTime || save.RewardAvailable == 1;
    } else {
        // Without a readable stored time there is nothing to wait for, so the first reward can be
        // claimed at once.
        nextRewardTime = now;
        rewardAvailable = true;
    }
    for (int i = 0; i < static_cast<int>(claimedMarks.size()); ++i) {
        const bool shown = i < static_cast<int>(marks.size()) && marks[static_cast<std::size_t>(i)];
        if (engine::GameObject* mark = At(claimedMarks, i)) mark->SetActive(shown);
    }
    // Repairs are written back so that the next load does not meet the same bad data. The copy
    // starts from the loaded save, and only the fields listed here are replaced.
    if (mended) {
        DailyRewardSave fixed = save;
        fixed.CurrentDay = currentDay;
        fixed.claimed = marks;
        fixed.NextRewardTime =
            DailyRewardSave::EncodeTime(DailyRewardSave::TicksFromUnixSeconds(nextRewardTime));
        fixed.RewardAvailable = rewardAvailable ? 1 : 0;
        fixed.Save();
    }
}

void DailyRewardManager::SaveData() {
    DailyRewardSave save;
    save.CurrentDay = currentDay;
    save.NextRewardTime = DailyRewardSave::EncodeTime(DailyRewardSave::TicksFromUnixSeconds(nextRewardTime));
    save.RewardAvailable = rewardAvailable ? 1 : 0;
    save.claimed.resize(claimedMarks.size());
    for (int i = 0; i < static_cast<int>(claimedMarks.size()); ++i) {
        engine::GameObject* mark = At(claimedMarks, i);
        // A missing mark is saved as unclaimed.
        save.claimed[static_cast<std::size_t>(i)] = mark != nullptr && mark->activeSelf();
    }
    save.Save();
}

void DailyRewardManager::Update() {
    if (rewardAvailable) {
        if (timerText) timerText->text = kAvailableText;
        return;
    }
    const double now = Now();
    // A shortened wait is saved at once, so a restart continues from the corrected time.
    if (ClampWait(now)) SaveData();
    const double remaining = nextRewardTime - now;
    if (remaining > 0.0) {
        if (timerText) timerText->text = FormatRemaining(remaining);
        return;
    }
    // Reached once per wait, as the branch at the top handles later frames. The flag is not saved
    // here; LoadData works it out again from the stored time.
    rewardAvailable = true;
    if (timerText) timerText->text = kAvailableText;
    UpdateUI();
    UpdateCardSizes();
}

void DailyRewardManager::UpdateUI() {
    for (int i = 0; i < dayCount(); ++i) {
        if (engine::Button* button = rewardButtons[static_cast<std::size_t>(i)].get())
            button->interactable = i == currentDay && rewardAvailable;
    }
}

void DailyRewardManager::UpdateCardSizes() {
    for (int i = 0; i < dayCount(); ++i) {
        if (engine::Button* button = rewardButtons[static_cast<std::size_t>(i)].get()) {
            // The current day's card is full size even while its reward is still waiting; only the
            // button and indicator depend on availability.
            const float scale = i == currentDay ? 1.0f : 0.75f;
            button->transform().SetLocalScale({scale, scale, 1.0f});
        }
    }
    for (int i = 0; i < static_cast<int>(availableIndicators.size()); ++i) {
        if (engine::GameObject* indicator = At(availableIndicators, i))
            indicator->SetActive(i == currentDay && rewardAvailable);
    }
    if (currentDayText) currentDayText->text = std::to_string(currentDay + 1);
    if (engine::GameObject* c = content.get()) {
        // Switched off and on after the scales are set, so whatever responds to activation sees
        // the new sizes.
        c->SetActive(false);
        c->SetActive(true);
    }
}

void DailyRewardManager::OnRewardButtonClicked(int index) {
    // ClaimReward makes no check of its own, so this test is what stops a claim that is too early
    // or for another day.
    if (!rewardAvailable || index != currentDay) return;
    if (MainMenuManager* menu = MainMenuManager::Instance.get()) menu->ButtonClick();
    ClaimReward();
}

void DailyRewardManager::ClaimReward() {
    const int day = currentDay;
    // A day without a configured reward pays nothing, but it is still marked and the calendar
    // still moves on.
    if (day >= 0 && day < static_cast<int>(rewards.size())) {
        const int amount = rewards[static_cast<std::size_t>(day)].amount;
        if (MainMenuManager* menu = MainMenuManager::Instance.get()) menu->UpdateCash(amount);
        if (rewardInfoText) rewardInfoText->text = fmt::format("You got {}$ Cash", amount);
        if (engine::GameObject* panel = CongratulationsPanel.get()) panel->SetActive(true);
        MenuJournal::Note(fmt::format("claimed day {}: {} cash", day + 1, amount));
    } else {
        MenuJournal::Note(fmt::format("claimed day {}: no reward set for it", day + 1));
    }
    if (engine::GameObject* mark = At(claimedMarks, day)) mark->SetActive(true);
    rewardAvailable = false;
    // The wait counts from the moment of the claim, not from when the reward fell due, so missed
    // days do not pile up.
    nextRewardTime = Now() + kWaitSeconds;
    currentDay = day + 1;
    // After the last day the calendar starts again: with 7 days, claiming index 6 gives 7, which
    // wraps to 0 and clears every mark, including the one just set.
    if (currentDay >= dayCount()) {
        currentDay = 0;
        ResetClaimedMarks();
    }
    // Saving must follow the mark changes above, because SaveData reads the claimed days from
    // those objects.
    SaveData();
    UpdateUI();
    UpdateCardSizes();
}

void DailyRewardManager::ResetClaimedMarks() {
    for (const auto& mark : claimedMarks)
        if (engine::GameObject* m = mark.get()) m->SetActive(false);
}

// Only closes the panel; the cash was already added in ClaimReward.
void DailyRewardManager::TapToContinue() {
    if (MainMenuManager* menu = MainMenuManager::Instance.get()) menu->ButtonClick();
    if (engine::GameObject* panel = CongratulationsPanel.get()) panel->SetActive(false);
}
