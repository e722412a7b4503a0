// MissileScript: the blast damages each character and each car in range once, however many colliders they
// have; a missile that hits the ground explodes, and the gun of a flown vehicle launches them.

#include <gtest/gtest.h>

#include <any>

#include "CombatFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "gameplay/combat/CombatPrefabs.h"
#include "gameplay/combat/MissileScript.h"
#include "gameplay/vehicles/HelicopterGunController.h"

namespace ruzo::test {
namespace {

using engine::GameObject;
using engine::Vector3;
using MetroSandbox::CombatStats;
using MetroSandbox::MissileScript;

// Stands in for whatever receives damage on a car. Calls and damage are counted apart, so a blast
// delivered once per collider would show as 2 calls and 50 taken instead of 1 and 25.
class CarDamageCount : public engine::Component {
public:
    int calls = 0;
    int taken = 0;
    void Awake() override {
        RegisterMessage("GetDamage", std::function<void(const std::any&)>([this](const std::any& arg) {
                            ++calls;
                            // The pointer form of any_cast gives null for anything but an int, so
                            // such a message counts as a call and adds no damage.
                            if (const int* d = std::any_cast<int>(&arg)) taken += *d;
                        }));
    }
};

class Missiles : public CombatTest {
protected:
    // A character with its capsule and two more colliders below it (arms, head).
    MetroSandbox::Human* Body(const char* name, const char* tag, const Vector3& at) {
        MetroSandbox::Human* human = Target(name, tag, at);
        // The two spheres sit at heights 1.0 and 1.5, 0.3 in front of the root. They repeat the
        // tag but carry no Human of their own; the character's Human is on the parent.
        for (int k = 0; k < 2; ++k) {
            GameObject* part = gw.world.Create(std::string(name) + "Part");
            part->tag = tag;
            part->transform().SetParent(&human->transform(), false);
            part->transform().SetLocalPosition({0.0f, 1.0f + 0.5f * static_cast<float>(k), 0.3f});
            part->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
        }
        return human;
    }
    CarDamageCount* Car(const Vector3& at) {
        GameObject* car = gw.Box("Car", at, {2.0f, 1.5f, 4.0f}, "Car");
        GameObject* cabin = gw.Box("Cabin", at + Vector3(0, 1.2f, 0), {1.8f, 0.8f, 2.0f}, "Car");
        // The cabin was placed in world coordinates, so it keeps its world position when it
        // becomes a child. The damage counter sits on the car root alone, although both boxes have
        // the tag "Car".
        cabin->transform().SetParent(&car->transform(), true);
        auto* rb = car->AddComponent<engine::Rigidbody>();
        rb->SetIsKinematic(true);
        return car->AddComponent<CarDamageCount>();
    }
    MissileScript* Missile(const Vector3& at) {
        // The 25 is the damage behind the figures in these tests: a health of 100 drops to 75, and
        // the car's counter takes 25.
        GameObject* m = engine::Instantiate(MetroSandbox::CombatPrefabs::Missile(nullptr, 25), at,
                                            engine::Quaternion::identity());
        return m->GetComponent<MissileScript>();
    }
};

TEST_F(Missiles, TheBlastHitsEachCharacterAndCarInRangeOnce) {
    // Distances on the ground from the blast are 3 m for the enemy, about 6.4 m for the civilian,
    // 6 m for the car and 20 m for the far enemy. The bystander is nearest at about 1.4 m and is
    // spared for its tag, not its distance.
    MetroSandbox::Human* enemy = Body("Enemy", "Enemy", {3.0f, 0.0f, 0.0f});
    MetroSandbox::Human* civilian = Body("Civilian", "Character", {-5.0f, 0.0f, 4.0f});
    MetroSandbox::Human* far = Body("Far", "Enemy", {0.0f, 0.0f, 20.0f});
    MetroSandbox::Human* untagged = Target("Bystander", "Untagged", {1.0f, 0.0f, 1.0f});
    CarDamageCount* car = Car({0.0f, 0.75f, -6.0f});
    gw.world.Step(2);
    MissileScript* missile = Missile({0.0f, 1.0f, 0.0f});
    // The result counts victims, not colliders: enemy, civilian and car make 3, where their
    // colliders would make 3 + 3 + 2 = 8.
    EXPECT_EQ(missile->AreaDamage({0.0f, 1.0f, 0.0f}), 3);
    EXPECT_EQ(enemy->Health, 75) << "three colliders, one blow";
    EXPECT_EQ(civilian->Health, 75);
    EXPECT_EQ(far->Health, 100) << "beyond 15 m";
    EXPECT_EQ(untagged->Health, 100);
    EXPECT_EQ(car->calls, 1) << "two colliders, one blow";
    EXPECT_EQ(car->taken, 25);
}

TEST_F(Missiles, AMissileFallingOnTheGroundExplodesAndDamagesAround) {
    engine::GameObject::Find("Ground")->tag = "Ground";
    MetroSandbox::Human* enemy = Body("Enemy", "Enemy", {4.0f, 0.0f, 0.0f});
    gw.world.Step(2);
    MissileScript* missile = Missile({0.0f, 3.0f, 0.0f});
    // The Ref turns false once the object is destroyed. The raw missile pointer must not be used
    // after the run below.
    engine::Ref<GameObject> object = &missile->gameObject();
    missile->rb->SetVelocity({0.0f, -20.0f, 0.0f});
    // At 20 m/s the fall of 3 m takes about 0.15 s, so 0.6 s covers the impact and the removal.
    // The enemy, 4 m away, is well inside the blast.
    Run(0.6);
    EXPECT_FALSE(object) << "destroyed on impact";
    EXPECT_EQ(CombatStats::Get().missiles, 1);
    EXPECT_EQ(enemy->Health, 75);
    EXPECT_NE(engine::GameObject::Find("Explosion(Clone)"), nullptr);
}

TEST_F(Missiles, AnUnexplodedMissileRemovesItselfAfterSixSeconds) {
    // High up and climbing, the missile meets nothing, so only its own timer can end it.
    MissileScript* missile = Missile({0.0f, 100.0f, 0.0f});
    engine::Ref<GameObject> object = &missile->gameObject();
    missile->rb->SetVelocity({0.0f, 5.0f, 0.0f});
    // The two runs bracket the limit at 5.9 s and 6.1 s. The gravity check has to stand between
    // them, while the missile still exists.
    Run(5.9);
    EXPECT_TRUE(object);
    EXPECT_FALSE(missile->rb->useGravity()) << "armed after 0.1 s";
    Run(0.2);
    EXPECT_FALSE(object);
}

TEST_F(Missiles, TheGunLaunchesFromAlternatingPoints) {
    GameObject* heli = gw.world.Create("Helicopter");
    heli->transform().SetPosition({0.0f, 30.0f, 0.0f});
    auto* gun = heli->AddComponent<MetroSandbox::HelicopterGunController>();
    GameObject* left = gw.world.Create("Left");
    left->transform().SetPosition({-2.0f, 30.0f, 0.0f});
    GameObject* right = gw.world.Create("Right");
    right->transform().SetPosition({2.0f, 30.0f, 0.0f});
    // Index 0 is at x = -2 and index 1 at x = 2; the launches are expected from index 1, then
    // index 0.
    gun->FiringPoints_Missiles = {&left->transform(), &right->transform()};
    gun->Bullet_Missile = MetroSandbox::CombatPrefabs::Missile(nullptr);
    Run(1.0);
    gun->Fire_Missile();
    GameObject* first = gun->lastMissile();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform().position().x, 2.0f) << "the second point first";
    // The extra 0.05 s puts the second shot clearly past the firing interval.
    Run(gun->Missile_Firing_Interval + 0.05);
    gun->Fire_Missile();
    ASSERT_NE(gun->lastMissile(), nullptr);
    EXPECT_EQ(gun->lastMissile()->transform().position().x, -2.0f);
    gw.world.Step(1);
    auto* rb = first->GetComponent<engine::Rigidbody>();
    EXPECT_NEAR(rb->velocity().z, 90.0f, 1.0f) << "an impulse of 90 on a 1 kg missile";
}

}  // namespace
}  // namespace ruzo::test
