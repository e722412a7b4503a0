// The pistols (FireScript): per weapon its damage, fire rate, magazine and reload; where a shot goes; the
// weapon table that carries their values.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "CombatFixture.h"
#include "engine/render/Camera.h"
#include "gameplay/hud/AudioManager.h"

namespace ruzo::test {
namespace {

using engine::Vector3;
using MetroSandbox::BulletScript;
using MetroSandbox::FireScript;
using MetroSandbox::WeaponTable;
using MetroSandbox::WeaponType;

// The weapon type is the parameter, so the test below runs once for each pistol listed in the
// instantiation.
class Pistol : public ArmedPlayerTest, public ::testing::WithParamInterface<WeaponType> {};

// Looks for the exact clip name in the audio manager's list of played clips, which lets a test
// check that a sound has not come yet as well as that it has.
bool Played(MetroSandbox::AudioManager& audio, const std::string& clip) {
    const auto& played = audio.recentlyPlayed();
    return std::find(played.begin(), played.end(), clip) != played.end();
}

// Holding the trigger empties the magazine at the weapon's rate, each bullet carrying its damage and speed;
// the next pull reloads for 3.5 s (the sound at 2 s) and fires nothing, and pulls meanwhile are ignored.
TEST_P(Pistol, FiresItsMagazineAtItsRateThenReloads) {
    const WeaponType type = GetParam();
    // Expected values are read from the loaded table instead of being typed in, so retuning a
    // pistol does not break the test.
    const MetroSandbox::PistolStats stats = WeaponTable::Load().Of(type);
    Run(1.0);  // the rate gate counts from the scene's start
    hero().GrabWeapon(type);
    FireScript* fire = Held();
    ASSERT_NE(fire, nullptr);
    ASSERT_EQ(fire->weapontype, type);
    EXPECT_EQ(fire->Capacity, stats.Capacity);
    EXPECT_EQ(fire->CurrentAmmoAmount, stats.Capacity);

    double lastShot = -1.0;
    double shortestGap = 1e9;
    int shots = 0;
    // The trigger is pulled every frame, and the gun decides which pulls become shots. The limit
    // of 2000 frames ends the loop if the magazine never empties; the count of shots then fails.
    for (int frame = 0; frame < 2000 && fire->CurrentAmmoAmount > 0; ++frame) {
        const int before = fire->shotsFired();
        fire->Fire();
        if (fire->shotsFired() > before) {
            ++shots;
            // A negative lastShot marks that no shot has come yet, so the first one gives no gap.
            if (lastShot >= 0.0) shortestGap = std::min(shortestGap, engine::Time::time - lastShot);
            lastShot = engine::Time::time;
            auto* bullet = fire->lastBullet() ? fire->lastBullet()->GetComponent<BulletScript>() : nullptr;
            ASSERT_NE(bullet, nullptr);
            EXPECT_EQ(bullet->damagePower, stats.damagePower);
            EXPECT_NEAR(bullet->velocity().magnitude(), stats.bulletSpeed, 1e-3f);
            EXPECT_EQ(bullet->shooter.get(), &hero().gameObject());
        }
        gw.world.Step(1);
    }
    EXPECT_EQ(shots, stats.Capacity);
    EXPECT_GT(shortestGap, stats.FiringRate - 1e-6) << "never faster than the rate";
    // A shot can only fall on a frame, so the shortest gap may exceed the rate a little; two
    // frames are allowed.
    EXPECT_LT(shortestGap, stats.FiringRate + 2.0 * kFrame) << "held down, it fires at the rate";

    // Lets the rate gate open first. Otherwise the pull could be refused for coming too soon and
    // no reload would start.
    Run(stats.FiringRate + 0.05);
    fire->Fire();
    EXPECT_TRUE(fire->Reloading);
    EXPECT_EQ(fire->shotsFired(), shots) << "the empty pull fires nothing";
    // The waits add up to 1.9, 2.1, 3.35 and 3.6 s after the pull: the first two lie on either
    // side of the sound at 2 s, the last two on either side of the end at 3.5 s.
    Run(1.9);
    EXPECT_FALSE(Played(*rig.audio, "pistol_reload"));
    fire->Fire();
    EXPECT_EQ(fire->shotsFired(), shots) << "ignored while reloading";
    Run(0.2);
    EXPECT_TRUE(Played(*rig.audio, "pistol_reload")) << "the reload sound 2 s in";
    Run(1.25);
    EXPECT_TRUE(fire->Reloading);
    Run(0.25);
    EXPECT_FALSE(fire->Reloading) << "3.5 s in all";
    EXPECT_EQ(fire->CurrentAmmoAmount, stats.Capacity);
}

INSTANTIATE_TEST_SUITE_P(Weapons, Pistol,
                         ::testing::Values(WeaponType::Pistol1, WeaponType::Pistol2, WeaponType::Pistol3,
                                           WeaponType::Pistol4, WeaponType::Pistol5, WeaponType::Pistol6),
                         [](const auto& tp) { return std::string(MetroSandbox::WeaponTypeName(tp.param)); });

class Shots : public ArmedPlayerTest {};

TEST_F(Shots, AShotGoesToTheScreenCentreUnlessThePlayerStrafesOrBacksOff) {
    Run(1.0);
    hero().GrabWeapon(WeaponType::Pistol1);
    FireScript* fire = Held();
    ASSERT_NE(fire, nullptr);
    const Vector3 centre = engine::Camera::main()->ViewportPointToRay(Vector3(0.5f, 0.5f, 0.0f)).direction();
    // The first three moves aim at the screen centre: standing, running forward, and a drift of
    // 0.05 too small to count. The others strafe or back off by at least 0.5, and the shot follows
    // the muzzle.
    const struct {
        float x, y;
        bool alongMuzzle;
    } moves[] = {{0.0f, 0.0f, false}, {0.0f, 1.0f, false}, {0.05f, -0.05f, false},
                 {0.5f, 0.0f, true},  {-1.0f, 0.0f, true}, {0.0f, -0.5f, true}};
    for (const auto& m : moves) {
        rig.motor->vectorMove = {m.x, m.y};
        Run(fire->FiringRate + 0.05);
        // Set again so that the shot sees this move, whatever the frames just run left in the
        // vector.
        rig.motor->vectorMove = {m.x, m.y};
        fire->Fire();
        const Vector3 expected = m.alongMuzzle ? fire->firingPoint->forward() : centre;
        // Both directions have length 1, so a difference of 0.02 allows an angle of about 1.1
        // degrees.
        EXPECT_LT((fire->lastDirection() - expected.normalized()).magnitude(), 0.02f) << m.x << " " << m.y;
    }
}

// The reload is cut off after 1 s, and 3 s more pass with the bat in hand. That makes 4 s, past
// the 3.5 s of a reload, so one that went on in the background would show as a full magazine.
TEST_F(Shots, PuttingThePistolAwayDuringAReloadKeepsTheMagazineEmpty) {
    Run(1.0);
    hero().GrabWeapon(WeaponType::Pistol3);
    FireScript* fire = Held();
    fire->CurrentAmmoAmount = 0;
    fire->Fire();
    ASSERT_TRUE(fire->Reloading);
    Run(1.0);
    hero().HoldTheWeapon(WeaponType::BaseballBat);
    Run(3.0);
    hero().HoldTheWeapon(WeaponType::Pistol3);
    EXPECT_FALSE(fire->Reloading);
    EXPECT_EQ(fire->CurrentAmmoAmount, 0);
    // Again the rate gate must be open, or the pull would say nothing about reloading.
    Run(fire->FiringRate + 0.05);
    fire->Fire();
    EXPECT_TRUE(fire->Reloading) << "the next pull reloads again";
}

TEST_F(Shots, APoolWithoutBulletsStillUsesTheRoundAndTheRateGate) {
    Run(1.0);
    hero().GrabWeapon(WeaponType::Pistol1);
    FireScript* fire = Held();
    // No pool has this tag, so the shot gets no bullet; the round must be spent all the same.
    fire->bulletPoolTag = "NoSuchPool";
    fire->Fire();
    EXPECT_EQ(fire->CurrentAmmoAmount, fire->Capacity - 1);
    EXPECT_EQ(fire->lastBullet(), nullptr);
    const int shots = fire->shotsFired();
    // No frame has run since the first pull, so only the gate can stop this one.
    fire->Fire();
    EXPECT_EQ(fire->shotsFired(), shots) << "the rate gate holds";
}

TEST(WeaponTableData, BadValuesAreMendedAndMalformedTextGivesTheBuiltInTable) {
    // Created before the tables are read so that its log holds the message checked below.
    TestWorld world;
    const WeaponTable builtIn = WeaponTable::BuiltIn();
    // One row mixes a good value with bad ones to show that mending works per field: the damage of
    // 40 stays, while the rate of -1, the capacity of 0 and the speed of 0 fall back to the
    // built-in ones. The unknown weapon and the pool without a tag are dropped, and the pool
    // capacity of 4 is raised to its size, 10.
    const WeaponTable t = WeaponTable::FromJson(R"({"pistols": [
        {"weapon": "Pistol2", "FiringRate": -1, "damagePower": 40, "Capacity": 0, "bulletSpeed": 0},
        {"weapon": "Shotgun", "damagePower": 99}],
        "pools": [{"tag": "Bullet", "size": 10, "capacity": 4}, {"tag": "", "size": 1}],
        "missileDamage": -5})");
    const auto& p2 = t.Of(WeaponType::Pistol2);
    EXPECT_EQ(p2.damagePower, 40);
    EXPECT_EQ(p2.FiringRate, builtIn.Of(WeaponType::Pistol2).FiringRate);
    EXPECT_EQ(p2.Capacity, builtIn.Of(WeaponType::Pistol2).Capacity);
    EXPECT_EQ(p2.bulletSpeed, builtIn.Of(WeaponType::Pistol2).bulletSpeed);
    EXPECT_EQ(t.Of(WeaponType::Pistol5).damagePower, builtIn.Of(WeaponType::Pistol5).damagePower);
    ASSERT_EQ(t.pools.size(), 1u);
    EXPECT_EQ(t.pools[0].capacity, 10) << "never below the size";
    EXPECT_EQ(t.missileDamage, builtIn.missileDamage);
    EXPECT_TRUE(world.log().Contains("\"Shotgun\" is not a pistol"));

    // Text that ends in mid-array yields the built-in table instead of a half-filled one.
    const WeaponTable broken = WeaponTable::FromJson("{\"pistols\": [");
    EXPECT_EQ(broken.Of(WeaponType::Pistol4).Capacity, builtIn.Of(WeaponType::Pistol4).Capacity);
    EXPECT_EQ(broken.pools.size(), builtIn.pools.size());
}

}  // namespace
}  // namespace ruzo::test
