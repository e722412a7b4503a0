// The daily-reward calendar over a scripted wall clock: the first start, a claim and its 24-hour wait,
// returning later (a missed day costs nothing), the device clock set forward or back, wrapping after the
// last card, and stored values that make no sense.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeMenuSdk.h"
#include "common/TestWorld.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frontend/DailyRewardManager.h"
#include "frontend/DailyRewardSave.h"
#include "frontend/MainMenuManager.h"
#include "frontend/PlayerSave.h"

namespace ruzo::test {
namespace {

using engine::PlayerPrefs;

constexpr std::int64_t k10am = TestWorld::kDefaultUnixSeconds;  // 2024-01-15T10:00:00Z
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;
const std::vector<int> kAmounts = {100, 150, 200, 250};

// One start of the game with the calendar's panel shown: a fresh engine on the stored preferences.
class Calendar {
public:
    explicit Calendar(std::int64_t unixNow) {
        world_.SetWallClock(unixNow);
        world_.Create("Menu")->AddComponent<MainMenuManager>();
        engine::GameObject* panel = world_.Create("DailyRewardPanel");
        daily = panel->AddComponent<DailyRewardManager>();
        for (std::size_t i = 0; i < kAmounts.size(); ++i) {
            engine::GameObject* card = world_.Create("Day" + std::to_string(i + 1));
            card->transform().SetParent(&panel->transform(), false);
            daily->rewardButtons.push_back(card->AddComponent<engine::Button>());
            engine::GameObject* mark = world_.Create("Mark" + std::to_string(i + 1));
            mark->SetActive(false);
            daily->claimedMarks.push_back(mark);
            engine::GameObject* indicator = world_.Create("Available" + std::to_string(i + 1));
            daily->availableIndicators.push_back(indicator);
            daily->rewards.push_back({kAmounts[i]});
        }
        daily->timerText = world_.Create("Timer")->AddComponent<engine::Text>();
        daily->currentDayText = world_.Create("DayText")->AddComponent<engine::Text>();
        congratulations = world_.Create("Congratulations");
        congratulations->SetActive(false);
        daily->CongratulationsPanel = congratulations;
        daily->rewardInfoText = world_.Create("Info")->AddComponent<engine::Text>();
        world_.Step(2);
    }

    void Click(int card) {
        daily->rewardButtons[static_cast<std::size_t>(card)]->onClick.Invoke();
        world_.Step();
    }
    void SetClock(std::int64_t unixNow) {
        world_.SetWallClock(unixNow);
        world_.Step();
    }
    // Which cards can be pressed now.
    std::vector<bool> Pressable() const {
        std::vector<bool> out;
        for (const auto& b : daily->rewardButtons) out.push_back(b->interactable);
        return out;
    }
    std::vector<bool> Marks() const {
        std::vector<bool> out;
        for (const auto& m : daily->claimedMarks) out.push_back(m->activeSelf());
        return out;
    }
    std::string timer() const { return daily->timerText->text; }
    engine::MemoryLogSink& log() { return world_.log(); }

    DailyRewardManager* daily = nullptr;
    engine::GameObject* congratulations = nullptr;

private:
    FakeMenuSdk sdk_;
    TestWorld world_;
};

double StoredNextTime() {
    auto ticks = DailyRewardSave::DecodeTime(PlayerPrefs::GetString("NextRewardTime"));
    return ticks ? DailyRewardSave::UnixSecondsFromTicks(*ticks) : -1.0;
}

class DailyRewards : public ::testing::Test {
protected:
    DailyRewards() {
        PlayerPrefs::UseMemory();
        PlayerPrefs::DeleteAll();
    }
    ~DailyRewards() override { PlayerPrefs::DeleteAll(); }
};

TEST_F(DailyRewards, AFirstStartOffersCardOneAndAClaimPaysAndWaitsADay) {
    {
        Calendar c(k10am);
        EXPECT_EQ(c.timer(), "Reward Available!");
        EXPECT_EQ(c.Pressable(), (std::vector<bool>{true, false, false, false}));
        EXPECT_EQ(c.daily->currentDayText->text, "1");
        c.Click(1);  // not the current card: nothing
        EXPECT_EQ(PlayerSave::Load().GameCash, 0);
        c.Click(0);
        EXPECT_EQ(PlayerSave::Load().GameCash, 100);
        EXPECT_TRUE(c.congratulations->activeSelf());
        EXPECT_EQ(c.daily->rewardInfoText->text, "You got 100$ Cash");
        EXPECT_EQ(c.Marks(), (std::vector<bool>{true, false, false, false}));
        EXPECT_EQ(c.Pressable(), (std::vector<bool>{false, false, false, false}));
        EXPECT_EQ(c.timer(), "23:59:59");
        EXPECT_EQ(c.daily->currentDayText->text, "2");
        c.Click(0);  // claimed already: nothing more
        c.Click(1);  // not yet
        EXPECT_EQ(PlayerSave::Load().GameCash, 100);
    }
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentDay"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("RewardAvailable", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Claimed_0"), 1);
    EXPECT_NEAR(StoredNextTime(), static_cast<double>(k10am + kDay), 1.0);
}

// After a claim at 10:00, the game starts again at another time (or the device clock is set).
TEST_F(DailyRewards, ReturningLaterOrWithTheClockMovedOffersAtMostTheNextCard) {
    const struct {
        const char* label;
        std::int64_t back;  // seconds after the claim
        bool available;
        const char* timer;      // right after the start
        double nextAfterStart;  // the stored due time after the start, from the claim
    } cases[] = {
        {"an hour later", kHour, false, "22:59:59", kDay},
        {"the next day at 10:00", kDay, true, "Reward Available!", kDay},
        {"three days later (a missed day)", 3 * kDay, true, "Reward Available!", kDay},
        {"the clock set back by two days", -2 * kDay, false, "23:59:59", -kDay},
    };
    for (const auto& c : cases) {
        PlayerPrefs::DeleteAll();
        {
            Calendar first(k10am);
            first.Click(0);
        }
        Calendar later(k10am + c.back);
        EXPECT_EQ(later.daily->rewardAvailable, c.available) << c.label;
        EXPECT_EQ(later.timer(), c.timer) << c.label;
        EXPECT_EQ(later.Pressable(), (std::vector<bool>{false, c.available, false, false})) << c.label;
        EXPECT_NEAR(StoredNextTime(), static_cast<double>(k10am) + c.nextAfterStart, 2.0) << c.label;
    }
}

// With the clock set forward by three days one card can be claimed, and the claim starts a new day's wait:
// the calendar cannot be emptied by moving the clock once.
TEST_F(DailyRewards, AClockSetForwardGivesOneCardPerClaim) {
    Calendar c(k10am);
    c.Click(0);
    c.SetClock(k10am + 3 * kDay);
    EXPECT_EQ(c.Pressable(), (std::vector<bool>{false, true, false, false}));
    c.Click(1);
    c.Click(2);
    c.Click(3);
    EXPECT_EQ(PlayerSave::Load().GameCash, 100 + 150);
    EXPECT_EQ(c.timer(), "23:59:59");
    // Set back again right after: the wait is never longer than a day.
    c.SetClock(k10am);
    EXPECT_EQ(c.timer(), "24:00:00");
    EXPECT_NEAR(StoredNextTime(), static_cast<double>(k10am + kDay), 2.0);
    EXPECT_EQ(c.log().Count("the device clock was set back?"), 1u);
}

TEST_F(DailyRewards, TheLastCardWrapsToTheFirstAndClearsTheMarks) {
    Calendar c(k10am);
    for (int day = 0; day < 4; ++day) {
        c.SetClock(k10am + day * kDay);
        c.Click(day);
    }
    EXPECT_EQ(PlayerSave::Load().GameCash, 100 + 150 + 200 + 250);
    EXPECT_EQ(c.daily->currentDay, 0);
    EXPECT_EQ(c.daily->currentDayText->text, "1");
    EXPECT_EQ(c.Marks(), (std::vector<bool>{false, false, false, false}));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(PlayerPrefs::GetInt("Claimed_" + std::to_string(i), -1), 0);
    EXPECT_FALSE(c.daily->rewardAvailable) << "card 1 waits a day like any other";
}

// Stored values that make no sense are said, mended and saved; nothing throws.
TEST_F(DailyRewards, StoredValuesOutsideTheCalendarAreMended) {
    const struct {
        const char* label;
        int currentDay;
        const char* nextTime;  // nullptr: absent
        int expectedDay;
        bool available;
        const char* warning;
    } cases[] = {
        {"a day past the calendar", 9, nullptr, 0, true, "outside the calendar"},
        {"a negative day", -2, nullptr, 0, true, "outside the calendar"},
        {"a time that is no number", 2, "next tuesday", 2, true, "is not a time"},
        {"a time past the year 9999", 1, "4000000000000000000", 1, true, "is not a time"},
        {"the last day, waiting", 3, "-8584962940854775808", 3, false, nullptr},  // due at 10:00, now 09:00
    };
    for (const auto& c : cases) {
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("CurrentDay", c.currentDay);
        if (c.nextTime != nullptr) PlayerPrefs::SetString("NextRewardTime", c.nextTime);
        for (int i = 0; i < 4; ++i) PlayerPrefs::SetInt("Claimed_" + std::to_string(i), i < 3 ? 1 : 0);
        Calendar cal(k10am - kHour);
        EXPECT_EQ(cal.daily->currentDay, c.expectedDay) << c.label;
        EXPECT_EQ(cal.daily->rewardAvailable, c.available) << c.label;
        if (c.warning != nullptr) {
            EXPECT_EQ(cal.log().Count(c.warning), 1u) << c.label;
            EXPECT_EQ(PlayerPrefs::GetInt("CurrentDay", -1), c.expectedDay) << c.label << ": saved at once";
            EXPECT_TRUE(DailyRewardSave::DecodeTime(PlayerPrefs::GetString("NextRewardTime")).has_value())
                << c.label;
        }
        const bool reset = c.expectedDay != c.currentDay;
        EXPECT_EQ(cal.Marks(),
                  reset ? std::vector<bool>(4, false) : (std::vector<bool>{true, true, true, false}))
            << c.label;
    }
}

TEST(DailyRewardTimer, ShowsTheWholeHoursLeft) {
    EXPECT_EQ(DailyRewardManager::FormatRemaining(86400.0), "24:00:00");
    EXPECT_EQ(DailyRewardManager::FormatRemaining(86399.9), "23:59:59");
    EXPECT_EQ(DailyRewardManager::FormatRemaining(3 * 86400.0 + 61.0), "72:01:01");
    EXPECT_EQ(DailyRewardManager::FormatRemaining(0.0), "00:00:00");
    EXPECT_EQ(DailyRewardManager::FormatRemaining(-5.0), "00:00:00");
}

}  // namespace
}  // namespace ruzo::test
