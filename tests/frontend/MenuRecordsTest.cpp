// The menu's save records: a round trip of each under the stored key names, saves that write only what
// changed, and the calendar's stored time format.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/storage/PlayerPrefs.h"
#include "frontend/DailyRewardSave.h"
#include "frontend/MenuSave.h"
#include "frontend/ShopSave.h"

namespace ruzo::test {
namespace {

using engine::PlayerPrefs;

class MenuRecords : public ::testing::Test {
protected:
    MenuRecords() {
        PlayerPrefs::UseMemory();
        PlayerPrefs::DeleteAll();
    }
    ~MenuRecords() override { PlayerPrefs::DeleteAll(); }
};

TEST_F(MenuRecords, MenuSaveRoundTripsAndNeverWritesAnAbsentValue) {
    MenuSave empty = MenuSave::Load();
    EXPECT_EQ(empty, MenuSave{});
    ASSERT_TRUE(empty.Save());
    EXPECT_FALSE(PlayerPrefs::HasKey("Name"));
    EXPECT_FALSE(PlayerPrefs::HasKey("Profile"));
    EXPECT_FALSE(PlayerPrefs::HasKey("Mode"));
    EXPECT_FALSE(PlayerPrefs::HasKey("OnceProfile")) << "an unchanged default is not written";

    MenuSave save;
    save.Name = "Ada";
    save.Profile = 3;
    save.OnceProfile = 1;
    save.Mode = 0;
    ASSERT_TRUE(save.Save());
    EXPECT_EQ(MenuSave::Load(), save);
    EXPECT_EQ(PlayerPrefs::GetString("Name"), "Ada");
    EXPECT_EQ(PlayerPrefs::GetInt("Profile"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("OnceProfile"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Mode", -1), 0);
}

TEST_F(MenuRecords, ShopSaveRoundTripsAndLeavesUnchangedFlagsAsStored) {
    PlayerPrefs::SetInt("CharacterUnlocked_4", 7);  // not 1: reads as locked, and stays as it was
    ShopSave shop = ShopSave::Load({0, 2, 4});
    EXPECT_FALSE(shop.IsUnlocked(0));
    EXPECT_FALSE(shop.IsUnlocked(4));
    shop.characterUnlocked[2] = true;
    shop.weaponUnlocked[0] = true;
    ASSERT_TRUE(shop.Save());
    EXPECT_EQ(ShopSave::Load({0, 2, 4}), shop);
    EXPECT_EQ(PlayerPrefs::GetInt("CharacterUnlocked_2"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("WeaponUnlocked_0"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("CharacterUnlocked_0"));
    EXPECT_EQ(PlayerPrefs::GetInt("CharacterUnlocked_4"), 7);
    EXPECT_FALSE(shop.IsUnlocked(9)) << "a number the record does not hold";
}

TEST_F(MenuRecords, DailyRewardSaveRoundTripsEveryKey) {
    DailyRewardSave save;
    save.CurrentDay = 3;
    save.NextRewardTime = DailyRewardSave::EncodeTime(DailyRewardSave::TicksFromUnixSeconds(1705312800.0));
    save.RewardAvailable = 1;
    save.claimed = {true, true, true, false, false};
    ASSERT_TRUE(save.Save());
    EXPECT_EQ(DailyRewardSave::Load(5), save);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentDay"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("RewardAvailable"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Claimed_2"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Claimed_4", -1), 0) << "every mark is written, 0 when hidden";
    EXPECT_EQ(DailyRewardSave::Load(0).NextRewardTime, save.NextRewardTime);
}

// The stored time: the local-time marker in bit 63 and the UTC instant as ticks since 0001-01-01.
TEST(DailyRewardTime, EncodesTheMarkedTicksAndDecodesOnlyValidValues) {
    // 2024-01-15T10:00:00Z is 638409096000000000 ticks; with bit 63 set the signed value is negative.
    const std::int64_t ticks = DailyRewardSave::TicksFromUnixSeconds(1705312800.0);
    EXPECT_EQ(ticks, 638409096000000000LL);
    EXPECT_EQ(DailyRewardSave::EncodeTime(ticks), "-8584962940854775808");
    EXPECT_DOUBLE_EQ(DailyRewardSave::UnixSecondsFromTicks(ticks), 1705312800.0);

    const struct {
        const char* text;
        std::optional<std::int64_t> ticks;
    } cases[] = {
        {"-8584962940854775808", 638409096000000000LL},  // local marker
        {"5250095114427387904", 638409096000000000LL},   // UTC marker (bit 62)
        {"638409096000000000", 638409096000000000LL},    // no marker
        {"0", 0},
        {"", std::nullopt},
        {"soon", std::nullopt},
        {"638409096000000000x", std::nullopt},
        {" 638409096000000000", std::nullopt},
        {"1.5", std::nullopt},
        {"99999999999999999999", std::nullopt},  // does not fit 64 bits
        {"4000000000000000000", std::nullopt},   // ticks past 9999-12-31
    };
    for (const auto& c : cases) EXPECT_EQ(DailyRewardSave::DecodeTime(c.text), c.ticks) << c.text;
}

}  // namespace
}  // namespace ruzo::test
