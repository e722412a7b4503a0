// HeroController: the bat combo, damage with its hit stun and death, the deadly landing, weapon keys and the
// draw order.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "gameplay/combat/FireScript.h"
#include "gameplay/player/Human.h"

namespace ruzo::test {
namespace {

using engine::Key;
using engine::Vector3;
using MetroSandbox::WeaponType;

// Drives the player through a small built world frame by frame and checks the health, motor
// speeds, animator states and weapons that result. Combat puts a damageable target around the
// shared player fixture, and Damage runs its rows on top of that; the landing, ledge and weapon
// suites start from the plain fixture. A test typically calls the controller or taps a device,
// then steps the world, since animation, physics and input take effect in a frame. Stopped and
// Restored read the same two motor speeds, and FramesUntil turns a condition into a frame count.
class Combat : public PlayerTest {
protected:
    Combat() {
        // The box is 3 m wide and centred 1 m ahead, so it spans from 0.5 m behind the player to
        // 2.5 m in front, and the player already stands inside it.
        dummyObject = gw.Box("Dummy", player().position() + Vector3(0, 1, 1), {3, 3, 3}, "Character", true);
        dummy = dummyObject->AddComponent<MetroSandbox::Human>();
        dummy->Health = 100;
        // The trigger contact is registered during these steps; without them the first swing would
        // have no target.
        gw.world.Step(2);
    }
    bool Stopped() { return motor().MoveSpeed == 0.0f && motor().SprintSpeed == 0.0f; }
    // Compared with the hero's own speeds rather than fixed numbers, so tuning those speeds does
    // not break the tests.
    bool Restored() { return motor().MoveSpeed == hero().Speed && motor().SprintSpeed == hero().SprintSpeed; }
    // Frames until `done` holds (at most `limit`).
    template <class F>
    int FramesUntil(F done, int limit = 400) {
        // The condition is tested before the first step, so one that already holds gives 0. One
        // that never holds gives the limit instead of hanging the test.
        int n = 0;
        while (!done() && n < limit) {
            gw.world.Step();
            ++n;
        }
        return n;
    }
    engine::GameObject* dummyObject = nullptr;
    MetroSandbox::Human* dummy = nullptr;
};

TEST_F(Combat, TheBatComboRunsHit1Hit2Hit3AndWrapsWithItsDamagesAndPauses) {
    // Preconditions of the combo: a target in reach, weapon drawn, bat in hand. Without them the
    // loop would fail for reasons unrelated to the swings.
    ASSERT_EQ(hero().InteractedItem.get(), dummyObject);
    ASSERT_TRUE(hero().WeaponsonHands);
    ASSERT_EQ(hero().currentWeaponType, WeaponType::BaseballBat);
    struct Swing {
        const char* state;
        int damage;
        double pause;
    };
    // The fourth row repeats the first to prove the wrap. The damages add up to 44, so the dummy
    // still has 56 health at the end and never dies halfway.
    const Swing combo[] = {{"Hit1", 10, 0.5}, {"Hit2", 12, 0.5}, {"Hit3", 12, 2.0}, {"Hit1", 10, 0.5}};
    int health = dummy->Health;
    for (const Swing& s : combo) {
        SCOPED_TRACE(s.state);
        hero().CheckWeaponHitInputs();
        ASSERT_TRUE(hero().isHitting);
        EXPECT_TRUE(Stopped());
        // Read after the swing has started, so the check holds whatever number the index has by
        // then; only a change caused by the second call would fail.
        const int index = hero().Hitindex;
        hero().CheckWeaponHitInputs();  // no new swing while one runs
        EXPECT_EQ(hero().Hitindex, index);
        gw.world.Step();
        EXPECT_EQ(BaseState(), s.state);
        // The damage lands when the swing animation raises its event, before the swing ends.
        const int toHit = FramesUntil([&] { return dummy->Health != health; });
        EXPECT_LT(toHit, Frames(s.pause));
        EXPECT_EQ(health - dummy->Health, s.damage);
        // Moves the baseline on, so the next row measures its own swing and not the sum so far.
        health = dummy->Health;
        const int rest = FramesUntil([&] { return !hero().isHitting; });
        // The leading 1 is the frame stepped before the state check. Time passes in whole frames,
        // so the pause may be off by one frame, and the extra hundredth absorbs rounding.
        EXPECT_NEAR((1 + toHit + rest) * kFrame, s.pause, kFrame * 1.01) << "the swing's standstill";
        EXPECT_TRUE(Restored());
    }
}

TEST_F(Combat, ASwingMissesWhenNothingDamageableIsInReach) {
    // Switching the collider off takes the target out of reach while its Human stays alive to be
    // checked. The steps after it let the contact end before the swing.
    dummyObject->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    gw.world.Step(2);
    hero().CheckWeaponHitInputs();
    // Outlasts the 0.5 s pause of the first swing, so a late hit would still be noticed.
    Run(0.6);
    EXPECT_EQ(dummy->Health, 100);
    EXPECT_EQ(hero().swingsLanded(), 0);
}

// The health field is the value expected after one blow to a player at 100, and dead selects which
// half of the test applies.
struct DamageCase {
    const char* what;
    int damage;
    int health;
    bool dead;
};

class Damage : public Combat, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(Damage, DamageStunsBrieflyOrKills) {
    const DamageCase c = GetParam();
    hero().GetDamagePlayer(c.damage);
    EXPECT_EQ(hero().Health, c.health);
    // Health changes inside the call, but the animator needs a frame to reach its GetHit or Die
    // state.
    gw.world.Step();
    if (!c.dead) {
        EXPECT_TRUE(hero().gettingHit);
        EXPECT_TRUE(Stopped());
        EXPECT_EQ(BaseState(), "GetHit");
        hero().GetDamagePlayer(10);
        EXPECT_EQ(hero().Health, c.health) << "damage during the stun is ignored";
        // Long enough for the stun to run out, after which the speeds must be back and damage must
        // count again.
        Run(0.25);
        EXPECT_FALSE(hero().gettingHit);
        EXPECT_TRUE(Restored());
        hero().GetDamagePlayer(10);
        // The floor matters for the lastPoint row: 1 minus 10 gives 0, not -9. The hurt row goes
        // from 70 to 60.
        EXPECT_EQ(hero().Health, std::max(0, c.health - 10));
        return;
    }
    // Death switches off both the capsule and the motor, so a dead player can no longer be moved
    // by either.
    EXPECT_FALSE(hero().characterController->enabled());
    EXPECT_FALSE(motor().enabled());
    EXPECT_EQ(BaseState(), "Die");
    hero().GetDamagePlayer(10);
    EXPECT_EQ(hero().Health, 0);
    // Together with the 0.2 s below this brackets the delay: the panel is still hidden just after
    // 1.9 s and shown just after 2.1 s.
    Run(1.9);
    EXPECT_FALSE(rig.hud->Panel_GameOver->activeSelf());
    Run(0.2);
    EXPECT_TRUE(rig.hud->Panel_GameOver->activeSelf()) << "two seconds after death";
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
}

// The rows sit around the starting 100: 99 leaves 1 and only stuns, 100 reaches 0 exactly and
// kills, and 250 also ends at 0 rather than at -150.
INSTANTIATE_TEST_SUITE_P(Cases, Damage,
                         ::testing::Values(DamageCase{"hurt", 30, 70, false},
                                           DamageCase{"lastPoint", 99, 1, false},
                                           DamageCase{"exact", 100, 0, true},
                                           DamageCase{"overkill", 250, 0, true}),
                         [](const auto& tp) { return std::string(tp.param.what); });

TEST_F(Combat, DamageDuringASwingDoesNotStun) {
    hero().CheckWeaponHitInputs();
    // The blow comes while isHitting is set, so it costs health but starts no stun.
    hero().GetDamagePlayer(20);
    EXPECT_EQ(hero().Health, 80);
    EXPECT_FALSE(hero().gettingHit);
    // A stun is over within 0.25 s, as the damage cases show, so a player still stopped at 0.3 s
    // is held by the 0.5 s swing alone.
    Run(0.3);
    EXPECT_TRUE(Stopped()) << "the swing's standstill only";
    Run(0.3);
    EXPECT_FALSE(hero().isHitting);
    EXPECT_TRUE(Restored());
}

TEST_F(Combat, HealthAndCashOperations) {
    hero().GetDamagePlayer(40);
    hero().AddHealth(15);
    EXPECT_EQ(hero().Health, 75);
    hero().AddHealth(500);
    EXPECT_EQ(hero().Health, 100) << "capped at TotalHealth";
    // A fractional maximum shows two roundings at once: Health is whole and drops to 150, while
    // the bar divides by the unrounded 150.7.
    hero().TotalHealth = 150.7f;
    hero().Heal();
    EXPECT_EQ(hero().Health, 150);
    EXPECT_FLOAT_EQ(rig.hud->Image_Health->fillAmount(), 150.0f / 150.7f);
    hero().UpdateCoin(30);
    hero().UpdateCoin(-50);
    EXPECT_EQ(hero().Coin, 0) << "cash never goes below 0";
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("GameCash", -1), 0);
    EXPECT_EQ(rig.hud->Text_Coin->text, "0");
    // Must undo the raised maximum as well, taking 150.7 and 150 back to 100 each.
    hero().RefreshProperties();
    EXPECT_EQ(hero().Health, 100);
    EXPECT_EQ(hero().TotalHealth, 100.0f);
}

// The landing test moves the capsule by hand: one airborne move at `speed` (m/s), then down onto the ground.
struct LandingCase {
    float speed;
    bool survives;
};

class Landing : public PlayerTest, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(Landing, ALandingAtThirteenSurvivesAndAnythingFasterKills) {
    const LandingCase c = GetParam();
    // With the motor running, its own moves would mix with the ones made by hand and the speed
    // would no longer be exact.
    motor().SetEnabled(false);
    engine::CharacterController& capsule = *hero().characterController;
    player().SetPosition({0.0f, 10.0f, 0.0f});
    gw.world.Step();
    // Velocity is distance over frame time, so moving speed times kFrame in one frame makes the
    // capsule report exactly the speed of the row.
    capsule.Move({0.0f, -c.speed * static_cast<float>(kFrame), 0.0f});
    ASSERT_FALSE(capsule.isGrounded());
    ASSERT_FLOAT_EQ(capsule.velocity().magnitude(), c.speed);
    // The hero has to see one airborne frame first; it is the source of isFalling, which the
    // landing then ends.
    gw.world.Step();
    ASSERT_TRUE(hero().isFalling);
    // Twenty metres down from about ten is stopped by the ground. This move is far faster than any
    // row, yet the 8 m/s row must survive, so the verdict has to rest on the speed seen while
    // airborne.
    capsule.Move({0.0f, -20.0f, 0.0f});
    ASSERT_TRUE(capsule.isGrounded());
    gw.world.Step();
    EXPECT_FALSE(hero().isFalling);
    EXPECT_EQ(hero().Health > 0, c.survives) << c.speed;
}

// 13.0625 is 13 plus a sixteenth, which a float holds exactly, so the rows on either side of the
// limit are not blurred by rounding.
INSTANTIATE_TEST_SUITE_P(Speeds, Landing,
                         ::testing::Values(LandingCase{8.0f, true}, LandingCase{13.0f, true},
                                           LandingCase{13.0625f, false}, LandingCase{30.0f, false}));

TEST_F(PlayerTest, FallingFromTheSevenMetreLedgeKillsAndFromFiveSurvives) {
    struct Fall {
        float height;
        bool survives;
    };
    // The deadly height comes last, because death switches off the capsule and the motor that a
    // further fall would need.
    for (const Fall f : {Fall{5.0f, true}, Fall{7.0f, false}}) {
        hero().RefreshProperties();
        player().SetPosition({0.0f, f.height, 0.0f});
        Run(2.0);
        // Proves the fall has ended before health is judged.
        EXPECT_NEAR(player().position().y, 0.0f, 0.05f);
        EXPECT_EQ(hero().Health > 0, f.survives) << f.height;
    }
}

// Running off a ledge: the downward speed at landing decides, whatever the run's own speed (a sprint-jump off
// 4 m lands at about 12.3 m/s downward, 13.4 m/s in all; a jump adds 1.2 m to the fall, so a sprint-jump off
// 5 m lands at about 13.5 m/s downward and kills).
struct LedgeCase {
    const char* name;
    bool sprint;
    bool jumpAtTheEdge;
    float height;
    bool survives;
};

class LedgeRun : public PlayerTest, public ::testing::WithParamInterface<LedgeCase> {};

TEST_P(LedgeRun, TheFallSpeedDecides) {
    const LedgeCase c = GetParam();
    // Centred at half its height, the box has its top at c.height; 10 m long around z = -5, it
    // ends at z = 0, which is the edge.
    gw.Box("Ledge", {0.0f, c.height * 0.5f, -5.0f}, {4.0f, c.height, 10.0f});
    player().SetPosition({0.0f, c.height, -3.0f});
    Run(0.5);
    ASSERT_TRUE(motor().Grounded);
    if (c.sprint) gw.device.Press(rig.manager->Keycode_Sprint);
    gw.device.SetLeftStick({0.0f, 1.0f});
    // Runs up from z = -3 and stops 0.6 m short of the edge, so a jump still takes off from the
    // ledge. The frame cap ends the loop if the player gets stuck.
    for (int i = 0; i < 200 && player().position().z < -0.6f; ++i) gw.world.Step();
    if (c.jumpAtTheEdge) gw.device.Tap(rig.manager->Keycode_Jump);
    float fastest = 0.0f;
    for (int i = 0; i < 160; ++i) {
        gw.world.Step();
        // Downward velocity is negative, hence the sign. The peak serves only the failure message.
        fastest = std::max(fastest, -hero().characterController->velocity().y);
    }
    // Without this, a player who never left the ledge would pass the surviving rows.
    EXPECT_LT(player().position().y, 0.1f) << "landed below";
    EXPECT_EQ(hero().Health > 0, c.survives) << "fell at " << fastest << " m/s";
}

INSTANTIATE_TEST_SUITE_P(Runs, LedgeRun,
                         ::testing::Values(LedgeCase{"walkOff5", false, false, 5.0f, true},
                                           LedgeCase{"sprintOff5", true, false, 5.0f, true},
                                           LedgeCase{"sprintJumpOff4", true, true, 4.0f, true},
                                           LedgeCase{"sprintJumpOff5", true, true, 5.0f, false},
                                           LedgeCase{"sprintOff7", true, false, 7.0f, false}),
                         [](const auto& tp) { return std::string(tp.param.name); });

struct WeaponKeyCase {
    const char* what;
    std::vector<WeaponType> owned;
    WeaponType heldBefore;
    Key key;
    WeaponType expected;
};

class WeaponKeys : public PlayerTest, public ::testing::WithParamInterface<WeaponKeyCase> {};

TEST_P(WeaponKeys, NumberKeysHoldTheFirstOwnedWeaponOfTheirGroup) {
    const WeaponKeyCase& c = GetParam();
    // WeaponOwned gives a pointer to the flag, so ownership can be written directly. Everything is
    // cleared first, so that only the weapons listed in the row count.
    for (WeaponType t : MetroSandbox::kAllWeapons) *hero().WeaponOwned(t) = false;
    for (WeaponType t : c.owned) *hero().WeaponOwned(t) = true;
    hero().HoldTheWeapon(c.heldBefore);
    gw.device.TapKey(c.key);
    gw.world.Step(3);
    EXPECT_EQ(hero().currentWeaponType, c.expected);
    // Looks at every weapon object, so a previous weapon left visible beside the new one fails
    // too.
    for (WeaponType t : MetroSandbox::kAllWeapons)
        EXPECT_EQ((*hero().WeaponObject(t))->activeSelf(), t == c.expected)
            << MetroSandbox::WeaponTypeName(t);
}

// Key 2 stands for Pistol1 alone: owning only Pistol2 leaves the bat in hand. Key 3 searches the
// remaining pistols from the first, not onward from the held one, so with Pistol2 and Pistol5
// owned and Pistol5 held it picks Pistol2. A key whose group has no owned weapon changes nothing.
INSTANTIATE_TEST_SUITE_P(Cases, WeaponKeys,
                         ::testing::Values(WeaponKeyCase{"key1Bat",
                                                         {WeaponType::BaseballBat, WeaponType::Pistol1},
                                                         WeaponType::Pistol1,
                                                         Key::Digit1,
                                                         WeaponType::BaseballBat},
                                           WeaponKeyCase{"key1NoBat",
                                                         {WeaponType::Pistol1},
                                                         WeaponType::Pistol1,
                                                         Key::Digit1,
                                                         WeaponType::Pistol1},
                                           WeaponKeyCase{"key2Pistol1",
                                                         {WeaponType::BaseballBat, WeaponType::Pistol1},
                                                         WeaponType::BaseballBat,
                                                         Key::Digit2,
                                                         WeaponType::Pistol1},
                                           WeaponKeyCase{"key2NoPistol1",
                                                         {WeaponType::BaseballBat, WeaponType::Pistol2},
                                                         WeaponType::BaseballBat,
                                                         Key::Digit2,
                                                         WeaponType::BaseballBat},
                                           WeaponKeyCase{"key3FirstOfTheRest",
                                                         {WeaponType::Pistol2, WeaponType::Pistol5},
                                                         WeaponType::Pistol5,
                                                         Key::Digit3,
                                                         WeaponType::Pistol2},
                                           WeaponKeyCase{"key3Later",
                                                         {WeaponType::Pistol4, WeaponType::Pistol6},
                                                         WeaponType::Pistol6,
                                                         Key::Digit3,
                                                         WeaponType::Pistol4},
                                           WeaponKeyCase{"key3None",
                                                         {WeaponType::BaseballBat, WeaponType::Pistol1},
                                                         WeaponType::BaseballBat,
                                                         Key::Digit3,
                                                         WeaponType::BaseballBat}),
                         [](const auto& tp) { return std::string(tp.param.what); });

TEST_F(PlayerTest, DrawPicksTheFirstOwnedWeaponAndHolsterHidesIt) {
    ASSERT_TRUE(hero().WeaponsonHands) << "every scene starts with the bat drawn";
    for (WeaponType t : MetroSandbox::kAllWeapons) *hero().WeaponOwned(t) = false;
    // Pistol3 is set before Pistol1, yet Pistol1 must be drawn: the weapon order decides, not the
    // order of grabbing.
    hero().Weapon_Pistol3_Grabbed = true;
    hero().Weapon_Pistol1_Grabbed = true;
    // With no current weapon, the second press has to search the owned ones instead of bringing
    // the bat back.
    hero().currentWeaponType = WeaponType::None;

    const engine::KeyCode draw = rig.manager->Keycode_WeaponDraw;
    gw.device.Tap(draw);
    gw.world.Step(3);
    EXPECT_FALSE(hero().WeaponsonHands) << "the first press holsters the bat";
    EXPECT_FALSE(hero().Weapon_BaseballBat->activeSelf());
    gw.device.Tap(draw);
    gw.world.Step(3);
    EXPECT_TRUE(hero().WeaponsonHands);
    EXPECT_EQ(hero().currentWeaponType, WeaponType::Pistol1);
    EXPECT_TRUE(hero().Weapon_Pistol1->activeSelf());
    EXPECT_EQ(animator().GetCurrentAnimatorStateInfo(1).name, "DrawIn");
}

TEST_F(PlayerTest, APistolShotSwitchesTheAimingLayerOnAndFires) {
    Run(0.3);  // a pistol's fire rate counts from the scene's start
    hero().GrabWeapon(WeaponType::Pistol2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Pistol2", 0), 1);
    EXPECT_EQ(animator().GetLayerWeight(2), 0.0f) << "aiming starts with the first shot";
    // No frame is stepped from here on, so the layer weight and the shot count must change within
    // the call itself, and the second call comes with no time elapsed.
    hero().CheckWeaponHitInputs();
    EXPECT_EQ(animator().GetLayerWeight(2), 1.0f);
    auto* fire = hero().Weapon_Pistol2->GetComponent<MetroSandbox::FireScript>();
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->shotsFired(), 1);
    hero().CheckWeaponHitInputs();
    EXPECT_EQ(fire->shotsFired(), 1) << "the fire rate holds the second shot";
}

}  // namespace
}  // namespace ruzo::test
