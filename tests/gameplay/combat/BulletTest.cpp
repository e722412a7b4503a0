// BulletScript: swept hits (fast bullets against thin and moving targets), who a hit damages, the first-hit
// latch, the impact effect and the returns to the pool.

#include <gtest/gtest.h>

#include <any>
#include <string>

#include "CombatFixture.h"
#include "engine/physics/BoxCollider.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/player/PlayerRig.h"

namespace ruzo::test {
namespace {

using engine::GameObject;
using engine::Vector3;
using MetroSandbox::BulletScript;
using MetroSandbox::CombatStats;

class Bullets : public CombatTest {};

// At these speeds a bullet travels 1 to 6 m per physics step, several times the target's width.
class FastBullet : public CombatTest, public ::testing::WithParamInterface<float> {};

TEST_P(FastBullet, HitsAMovingCapsuleSixtyMetresAwayWithoutPassingThrough) {
    const float speed = GetParam();
    // The target crosses the line of fire sideways at 3 m/s and is on it when the bullet arrives.
    const float arrival = 60.0f / speed;
    MetroSandbox::Human* target = Target("Runner", "Enemy", {-3.0f * arrival, 0.0f, 60.0f}, 100, true);
    target->GetComponent<Mover>()->velocity = {3.0f, 0.0f, 0.0f};
    BulletScript* bullet = Fire({0.0f, 1.0f, 0.0f}, {0, 0, 1}, speed, 25);
    ASSERT_NE(bullet, nullptr);
    Run(arrival + 0.2);
    EXPECT_TRUE(bullet->hasCollided);
    EXPECT_EQ(bullet->lastHitObject(), &target->gameObject());
    EXPECT_EQ(target->Health, 75);
    EXPECT_NEAR(bullet->lastHitPoint().z, 60.0f - 0.3f, 0.35f) << "stopped at the capsule's face";
}

INSTANTIATE_TEST_SUITE_P(Speeds, FastBullet, ::testing::Values(50.0f, 60.0f, 120.0f, 300.0f));

TEST_F(Bullets, AThinWallStopsAFastBullet) {
    gw.Box("Wall", {0.0f, 1.0f, 20.0f}, {4.0f, 2.0f, 0.05f});
    MetroSandbox::Human* behind = Target("Behind", "Character", {0.0f, 0.0f, 22.0f});
    BulletScript* bullet = Fire({0.0f, 1.0f, 0.0f}, {0, 0, 1}, 250.0f);
    Run(0.3);
    EXPECT_TRUE(bullet->hasCollided);
    EXPECT_NEAR(bullet->lastHitPoint().z, 19.975f, 0.06f);
    EXPECT_EQ(behind->Health, 100);
}

// Who takes damage from whom: a player bullet hurts characters and cars, never the player; an enemy bullet
// hurts only the player, by the damage its shooter gave it.
struct DamageCase {
    const char* what;
    const char* targetTag;
    bool enemyBullet;
    int shooterDamage;  // EnemyShooted's argument
    int humanLoss;      // health lost by a Human target
    int playerLoss;     // health lost by the player
    int carDamage;      // damage reported to a car
};

class BulletDamage : public CombatTest, public ::testing::WithParamInterface<DamageCase> {};

// A car that answers "GetDamage" as the traffic cars do.
class CarDamage : public engine::Component {
public:
    int taken = 0;
    void Awake() override {
        RegisterMessage("GetDamage", std::function<void(const std::any&)>([this](const std::any& arg) {
                            if (const int* d = std::any_cast<int>(&arg)) taken += *d;
                        }));
    }
};

TEST_P(BulletDamage, DamageGoesOnlyWhereItBelongs) {
    const DamageCase c = GetParam();
    MetroSandbox::PlayerRigOptions options;
    options.spawnPosition = {30.0f, 0.0f, 0.0f};
    MetroSandbox::PlayerRig rig = gw.BuildPlayer(options);
    gw.world.Step(2);
    MetroSandbox::HeroController& hero = *rig.hero;
    engine::GameObject* target = nullptr;
    MetroSandbox::Human* human = nullptr;
    CarDamage* car = nullptr;
    if (std::string(c.targetTag) == "Player") {
        target = &hero.gameObject();
    } else if (std::string(c.targetTag) == "AICar") {
        target = gw.Box("Car", {0.0f, 0.8f, 10.0f}, {2.0f, 1.6f, 4.0f}, "AICar");
        car = target->AddComponent<CarDamage>();
    } else {
        human = Target("Target", c.targetTag, {0.0f, 0.0f, 10.0f});
        target = &human->gameObject();
    }
    const Vector3 aim = target->transform().position() + Vector3(0.0f, car ? 0.0f : 1.0f, 0.0f);
    const Vector3 from = aim - Vector3(0.0f, 0.0f, 8.0f);
    BulletScript* bullet = Fire(from, {0, 0, 1}, 60.0f, 20, c.enemyBullet ? "EnemyBullet" : "Bullet");
    if (c.enemyBullet) bullet->EnemyShooted(c.shooterDamage);
    Run(0.5);
    if (human) {
        EXPECT_EQ(human->Health, 100 - c.humanLoss) << c.what;
    }
    EXPECT_EQ(hero.Health, 100 - c.playerLoss) << c.what;
    if (car) {
        EXPECT_EQ(car->taken, c.carDamage) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BulletDamage,
    ::testing::Values(DamageCase{"player bullet, character", "Character", false, 0, 20, 0, 0},
                      DamageCase{"player bullet, enemy", "Enemy", false, 0, 20, 0, 0},
                      DamageCase{"player bullet, untagged Human", "Untagged", false, 0, 0, 0, 0},
                      DamageCase{"player bullet, the player", "Player", false, 0, 0, 0, 0},
                      DamageCase{"player bullet, traffic car", "AICar", false, 0, 0, 0, 20},
                      DamageCase{"enemy bullet, the player", "Player", true, 9, 0, 9, 0},
                      DamageCase{"enemy bullet without damage, the player", "Player", true, 0, 0, 2, 0},
                      DamageCase{"enemy bullet, enemy", "Enemy", true, 9, 0, 0, 0},
                      DamageCase{"enemy bullet, civilian", "Character", true, 9, 0, 0, 0},
                      DamageCase{"enemy bullet, car", "AICar", true, 9, 0, 0, 0}),
    [](const auto& tp) {
        std::string name = tp.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(Bullets, OnlyTheFirstContactCounts) {
    MetroSandbox::Human* a = Target("A", "Enemy", {0.0f, 0.0f, 5.0f});
    MetroSandbox::Human* b = Target("B", "Enemy", {0.0f, 0.0f, 5.5f});
    BulletScript* bullet = Fire({0.0f, 1.0f, 0.0f}, {0, 0, 1}, 300.0f, 30);
    Run(0.1);
    EXPECT_EQ(a->Health + b->Health, 170) << "one target, once";
    EXPECT_EQ(CombatStats::Get().bulletHits, 1);
    EXPECT_EQ(Stats("FireImpact").spawns, 1) << "one impact";
    (void)bullet;
}

TEST_F(Bullets, AHitReturnsAfterATenthOfASecondAndTheImpactAfterTwo) {
    gw.Box("Wall", {0.0f, 1.0f, 3.0f}, {4.0f, 2.0f, 0.2f});
    BulletScript* bullet = Fire({0.0f, 1.0f, 0.0f}, {0, 0, 1}, 50.0f);
    gw.world.Step(4);
    ASSERT_TRUE(bullet->hasCollided);
    EXPECT_TRUE(bullet->gameObject().activeSelf());
    EXPECT_EQ(Stats("FireImpact").inUse, 1);
    Run(0.12);
    EXPECT_FALSE(bullet->gameObject().activeSelf()) << "back 0.1 s after the hit";
    EXPECT_EQ(Stats("Bullet").inUse, 0);
    EXPECT_EQ(Stats("FireImpact").inUse, 1);
    Run(2.0);
    EXPECT_EQ(Stats("FireImpact").inUse, 0) << "the impact goes back 2 s after the hit";
    // The life timer of the hit bullet does not return it again later.
    const int idle = Stats("Bullet").idle;
    Run(5.0);
    EXPECT_EQ(Stats("Bullet").idle, idle);
}

TEST_F(Bullets, ABulletThatHitsNothingReturnsAfterItsLifeTime) {
    BulletScript* bullet = Fire({0.0f, 30.0f, 0.0f}, {0, 1, 0}, 20.0f);
    Run(4.9);
    EXPECT_TRUE(bullet->gameObject().activeSelf());
    Run(0.15);
    EXPECT_FALSE(bullet->gameObject().activeSelf());
    EXPECT_FALSE(bullet->hasCollided);
    EXPECT_EQ(Stats("Bullet").inUse, 0);
}

TEST_F(Bullets, TheShootersOwnBodyIsNeverHit) {
    MetroSandbox::Human* shooter = Target("Shooter", "Enemy", {0.0f, 0.0f, 0.0f});
    MetroSandbox::Human* target = Target("Target", "Enemy", {0.0f, 0.0f, 6.0f});
    // Fired from just behind the shooter's back, through its own body.
    BulletScript* bullet = Fire({0.0f, 1.0f, -0.5f}, {0, 0, 1}, 40.0f, 10);
    bullet->shooter = &shooter->gameObject();
    Run(0.4);
    EXPECT_EQ(shooter->Health, 100);
    EXPECT_EQ(target->Health, 90);
}

}  // namespace
}  // namespace ruzo::test
