// The player's save record: a full round trip under the stored key names, an empty store that stays empty,
// and a save that writes only what changed (values of a foreign type survive it).

#include <gtest/gtest.h>

#include "engine/storage/PlayerPrefs.h"
#include "frontend/PlayerSave.h"

namespace ruzo::test {
namespace {

using engine::PlayerPrefs;

// Checks how a PlayerSave moves between its fields and the PlayerPrefs keys, reading the store
// directly beside the record. Load builds a record with as many characters as asked for, and Save
// writes back only fields that differ from what the store already reads as. That one rule keeps
// absent keys absent and lets values of another type stand until their field changes. The fixture
// empties an in-memory store around each test.
class PlayerSaveTest : public ::testing::Test {
protected:
    PlayerSaveTest() {
        PlayerPrefs::UseMemory();
        PlayerPrefs::DeleteAll();
    }
    ~PlayerSaveTest() override { PlayerPrefs::DeleteAll(); }
};

TEST_F(PlayerSaveTest, AFullRecordRoundTripsUnderTheStoredKeyNames) {
    PlayerSave save;
    // Negative cash is a legal value and is neither clamped nor dropped.
    save.GameCash = -35;
    save.Keys = "7_12";
    save.LastLocation = "1.5_0_-4.25";
    save.weaponOwned[0] = true;  // the bat
    save.weaponOwned[4] = true;  // Pistol4
    save.SelectedCharacter = 2;
    save.FirstSession = 1;
    // The three characters cover a partly filled, an empty and a full entry. Each value is
    // optional and has its own key, built from the character's index and the field's name, such as
    // "Char_2_CamHeight".
    save.characters.resize(3);
    save.characters[0].Scale = 1.0f;
    save.characters[2] = {1.4f, 1.4f, 6.5f, 2.75f};
    ASSERT_TRUE(save.Save());

    EXPECT_EQ(PlayerSave::Load(3), save);
    EXPECT_EQ(PlayerPrefs::GetInt("GameCash"), -35);
    EXPECT_EQ(PlayerPrefs::GetString("Keys"), "7_12");
    EXPECT_EQ(PlayerPrefs::GetString("LastLocation"), "1.5_0_-4.25");
    EXPECT_EQ(PlayerPrefs::GetInt("BaseballBat"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Pistol4"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("Pistol1"));
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedCharacter"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("FirstSession"), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("Char_2_CamHeight"), 2.75f);
    EXPECT_FALSE(PlayerPrefs::HasKey("Char_0_CamDist")) << "an absent value stays absent";
    EXPECT_FALSE(PlayerPrefs::HasKey("Char_1_Scale"));
    EXPECT_EQ(PlayerSave::Load(1).characters.size(), 1u) << "Load reads as many characters as asked for";
}

TEST_F(PlayerSaveTest, AnEmptyStoreReadsAsDefaultsAndAnUnchangedSaveWritesNothing) {
    const PlayerSave save = PlayerSave::Load(2);
    PlayerSave defaults;
    // Load(2) gives two characters even from an empty store, so the defaults need the same size to
    // compare equal.
    defaults.characters.resize(2);
    EXPECT_EQ(save, defaults);
    ASSERT_TRUE(save.Save());
    for (const char* key : {"GameCash", "Keys", "LastLocation", "BaseballBat", "SelectedCharacter",
                            "FirstSession", "Char_0_Scale", "Char_1_CamDist"})
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
}

TEST_F(PlayerSaveTest, ASaveWritesOnlyWhatChangedAndLeavesForeignValuesAsTheyAre) {
    PlayerPrefs::SetString("GameCash", "lots");
    PlayerPrefs::SetInt("LastLocation", 3);
    PlayerPrefs::SetString("Char_0_Scale", "big");
    // The type is right here but the number is not the 1 that Save writes for an owned weapon. It
    // loads as true and stays true, so the 5 is not rewritten as 1.
    PlayerPrefs::SetInt("Pistol2", 5);

    PlayerSave save = PlayerSave::Load(1);
    EXPECT_EQ(save.GameCash, 0);
    EXPECT_EQ(save.LastLocation, "") << "present, but not text the player can use";
    EXPECT_FALSE(save.characters[0].Scale.has_value());
    EXPECT_TRUE(save.weaponOwned[2]) << "any nonzero value means owned";
    save.Keys = "4";
    ASSERT_TRUE(save.Save());

    EXPECT_EQ(PlayerPrefs::GetString("Keys"), "4");
    EXPECT_EQ(PlayerPrefs::GetString("GameCash"), "lots");
    EXPECT_EQ(PlayerPrefs::GetInt("LastLocation"), 3);
    EXPECT_EQ(PlayerPrefs::GetString("Char_0_Scale"), "big");
    EXPECT_EQ(PlayerPrefs::GetInt("Pistol2"), 5);

    // "lots" reads as 0, so the earlier save saw 0 against 0 and left the text alone. Now 20
    // differs from 0, and the key is overwritten.
    save.GameCash = 20;
    ASSERT_TRUE(save.Save());
    EXPECT_EQ(PlayerPrefs::GetInt("GameCash"), 20) << "a changed value replaces a foreign one";
}

}  // namespace
}  // namespace ruzo::test
