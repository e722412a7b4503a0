// Growth by meat per character: the size and camera each character keeps in the "Char_" keys (also when the
// store is written in the middle of a growth or the character is switched then), the round trip through a
// new scene, and the player's cash arithmetic.

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

#include "PlayerFixture.h"
#include "engine/storage/PlayerPrefs.h"
#include "frontend/PlayerSave.h"
#include "gameplay/player/CharacterRoster.h"

namespace ruzo::test {
namespace {

using engine::PlayerPrefs;
using MetroSandbox::HeroController;

MetroSandbox::PlayerRigOptions Roster() {
    MetroSandbox::PlayerRigOptions o;
    o.roster = MetroSandbox::CharacterRoster::Load();
    return o;
}

float Stored(int character, const char* what) {
    return PlayerPrefs::GetFloat(PlayerSave::CharacterKey(static_cast<std::size_t>(character), what), -1.0f);
}

// The stored growth of every character, to carry into a new world (a new run of the game).
std::map<std::string, float> GrowthKeys(std::size_t characters) {
    std::map<std::string, float> keys;
    for (std::size_t i = 0; i < characters; ++i)
        for (const char* what : {"Scale", "CamDist", "CamHeight"}) {
            const std::string key = PlayerSave::CharacterKey(i, what);
            if (PlayerPrefs::HasKey(key)) keys[key] = PlayerPrefs::GetFloat(key, 0.0f);
        }
    return keys;
}

struct GrowthCase {
    int character;
    int meals;
};

class Growth : public ::testing::TestWithParam<GrowthCase> {
protected:
    static constexpr double kFrame = 1.0 / 64.0;
    static void Run(GameplayWorld& gw, double seconds) {
        gw.world.Step(static_cast<int>(seconds / kFrame + 0.5));
    }
    static void Eat(GameplayWorld& gw, HeroController& hero, int meals) {
        for (int k = 0; k < meals; ++k) {
            hero.IncreaseScaleByMeat();
            Run(gw, 3.0);  // each piece after the previous growth has finished
        }
    }
};

TEST_P(Growth, EachCharacterKeepsItsGrowthThroughANewRun) {
    const GrowthCase c = GetParam();
    std::map<std::string, float> keys;
    float expected = 0.0f, distance = 0.0f, height = 0.0f;
    {
        GameplayWorld gw(kFrame);
        gw.Ground();
        MetroSandbox::PlayerRig rig = gw.BuildPlayer(Roster());
        gw.world.Step(2);
        HeroController& hero = *rig.hero;
        hero.SelectCharacterIndex(c.character);
        const MetroSandbox::Characters record = hero.Characters[static_cast<std::size_t>(c.character)];
        Eat(gw, hero, c.meals);
        expected = std::min(record.maxScale, record.defaultscale + c.meals * record.scaleIncreasePerMeat);
        ASSERT_NEAR(hero.bodyVisual->transform().localScale().x, expected, 1e-4f);
        distance = rig.camera->distance;
        height = rig.camera->height;
        EXPECT_NEAR(Stored(c.character, "Scale"), expected, 1e-4f);
        EXPECT_NEAR(Stored(c.character, "CamDist"), distance, 1e-3f);
        EXPECT_NEAR(Stored(c.character, "CamHeight"), height, 1e-3f);

        // Another character grows by one piece meanwhile, and back: each keeps its own.
        hero.SelectCharacterIndex((c.character + 1) % 3);
        Eat(gw, hero, 1);
        hero.SelectCharacterIndex(c.character);
        EXPECT_NEAR(hero.bodyVisual->transform().localScale().x, expected, 1e-4f);
        EXPECT_NEAR(rig.camera->distance, distance, 1e-3f);
        keys = GrowthKeys(3);
    }
    // A new run of the game with the same store starts this character at its size and camera.
    GameplayWorld next(kFrame);
    for (const auto& [key, value] : keys) PlayerPrefs::SetFloat(key, value);
    PlayerPrefs::SetInt("FirstSession", 1);
    PlayerPrefs::SetInt("SelectedCharacter", c.character);
    next.Ground();
    MetroSandbox::PlayerRig again = next.BuildPlayer(Roster());
    next.world.Step(2);
    EXPECT_NEAR(again.hero->bodyVisual->transform().localScale().x, expected, 1e-4f);
    EXPECT_NEAR(again.camera->distance, distance, 1e-3f);
    EXPECT_NEAR(again.camera->height, height, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Characters, Growth,
                         ::testing::Values(GrowthCase{0, 2}, GrowthCase{1, 3}, GrowthCase{2, 4},
                                           GrowthCase{1, 12}));

class GrowthInProgress : public PlayerTest {
protected:
    GrowthInProgress() : PlayerTest(Roster(), 2) {}
};

// The store keeps where a growth is going, not where the body happens to be when it is written.
TEST_F(GrowthInProgress, TheTargetIsStoredNotTheSizeOnTheWay) {
    const MetroSandbox::Characters& c = hero().Characters[2];
    const float start = hero().bodyVisual->transform().localScale().x;
    hero().IncreaseScaleByMeat();
    ASSERT_TRUE(hero().isScaling);
    EXPECT_NEAR(Stored(2, "Scale"), start + c.scaleIncreasePerMeat, 1e-5f);
    EXPECT_NEAR(Stored(2, "CamDist"), hero().targetCameraDistance, 1e-5f);
    Run(0.1);
    ASSERT_TRUE(hero().isScaling);
    hero().SaveScaleAndCamera();  // the shop saves whenever it likes
    EXPECT_NEAR(Stored(2, "Scale"), start + c.scaleIncreasePerMeat, 1e-5f);

    // Switching away in the middle settles the body being left; the new body keeps its own size.
    hero().SelectCharacterIndex(1);
    EXPECT_NEAR(Stored(2, "Scale"), start + c.scaleIncreasePerMeat, 1e-5f);
    EXPECT_NEAR(hero().Characters[2].Player->transform().localScale().x, start + c.scaleIncreasePerMeat,
                1e-5f);
    Run(2.0);
    EXPECT_NEAR(hero().bodyVisual->transform().localScale().x, hero().Characters[1].defaultscale, 1e-5f)
        << "the growth did not carry over to the new character";
    EXPECT_FALSE(hero().isScaling);
}

TEST_F(GrowthInProgress, AGrowthCutShortByGettingIntoACarEndsAtItsTarget) {
    const float target =
        hero().bodyVisual->transform().localScale().x + hero().Characters[2].scaleIncreasePerMeat;
    hero().IncreaseScaleByMeat();
    Run(0.1);
    hero().gameObject().SetActive(false);  // into a car
    EXPECT_FALSE(hero().isScaling);
    EXPECT_NEAR(hero().bodyVisual->transform().localScale().x, target, 1e-5f);
    hero().gameObject().SetActive(true);
}

struct CashCase {
    int start;
    int add;
    int expected;
};

class Cash : public PlayerTest, public ::testing::WithParamInterface<CashCase> {};

TEST_P(Cash, CashSaturatesAndNeverGoesBelowZero) {
    const CashCase c = GetParam();
    hero().Coin = c.start;
    hero().UpdateCoin(c.add);
    EXPECT_EQ(hero().Coin, c.expected);
    EXPECT_EQ(PlayerPrefs::GetInt("GameCash", 0), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Amounts, Cash,
                         ::testing::Values(CashCase{100, 50, 150}, CashCase{INT_MAX - 5, 10, INT_MAX},
                                           CashCase{INT_MAX, INT_MAX, INT_MAX}, CashCase{10, -50, 0},
                                           CashCase{0, INT_MIN, 0}, CashCase{500, -500, 0}));

}  // namespace
}  // namespace ruzo::test
