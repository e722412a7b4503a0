/*
 * Builds enemies and civilians through NpcScene and checks that they are complete, that their
 * animation pauses at a distance without losing its state, and that the reports count them
 * correctly. ExpectPerson holds the checks shared by the different kinds of people. The other
 * tests push people into a state with GetDamage or HitBareHand, then read the outcome from the
 * animator or from NpcReport.
 */
#include <gtest/gtest.h>

#include <string>

#include "NpcFixture.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "gameplay/combat/NpcAnimationCulling.h"
#include "gameplay/combat/NpcReport.h"
#include "gameplay/player/Human.h"

namespace ruzo::test {
namespace {

using engine::Vector3;

// A person has two capsules: a trigger on the root and a solid one on the child "Body". A failed
// ASSERT leaves only this helper, so the calling test goes on to its next person.
void ExpectPerson(engine::GameObject& root, const char* tag, const MetroSandbox::Human* human, bool walker,
                  const char* controller) {
    EXPECT_EQ(std::string(root.tag), tag);
    EXPECT_EQ(root.GetComponent<MetroSandbox::Human>(), human) << "blows and bullets reach the controller";
    auto* reach = root.GetComponent<engine::CapsuleCollider>();
    ASSERT_NE(reach, nullptr);
    EXPECT_TRUE(reach->isTrigger());
    engine::Transform* body = root.transform().Find("Body");
    ASSERT_NE(body, nullptr);
    auto* solid = body->gameObject().GetComponent<engine::CapsuleCollider>();
    ASSERT_NE(solid, nullptr);
    EXPECT_FALSE(solid->isTrigger());
    auto* animator = root.GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animator->runtimeAnimatorController(), nullptr);
    EXPECT_EQ(animator->runtimeAnimatorController()->name(), controller);
    EXPECT_GT(animator->skeletonCount(), 0);
    // The agent must be present exactly when walker is true; it is read only if found, because a
    // shooter is expected to have none.
    auto* agent = root.GetComponent<engine::NavMeshAgent>();
    EXPECT_EQ(agent != nullptr, walker);
    if (agent) {
        EXPECT_TRUE(agent->isOnNavMesh());
    }
}

TEST_F(NpcTest, PeopleAreBuiltWhole) {
    MetroSandbox::MeleeEnemyOptions bat;
    bat.bat = true;
    auto* melee = s.Melee({10, 0, 10});
    auto* batter = s.Melee({12, 0, 10}, bat);
    auto* shooter = s.Shooter({14, 0, 10});
    MetroSandbox::CivilianOptions tough;
    // With escape off, the civilian is expected to carry a melee controller that starts disabled;
    // the default civilian has none.
    tough.escape = false;
    auto* civilian = s.Civilian({16, 0, 10});
    auto* hostile = s.Civilian({18, 0, 10}, tough);
    ExpectPerson(melee->gameObject(), "Enemy", melee, true, "MeleeEnemy");
    ExpectPerson(batter->gameObject(), "Enemy", batter, true, "MeleeEnemyBat");
    ExpectPerson(shooter->gameObject(), "Enemy", shooter, false, "ShooterEnemy");
    EXPECT_NE(shooter->bulletStartPoint.get(), nullptr);
    ExpectPerson(civilian->gameObject(), "Character", civilian, true, "Bystander");
    EXPECT_EQ(civilian->meleeEnemyController.get(), nullptr);
    ExpectPerson(hostile->gameObject(), "Character", hostile, true, "Bystander");
    ASSERT_NE(hostile->meleeEnemyController.get(), nullptr);
    EXPECT_FALSE(hostile->meleeEnemyController->enabled());
    EXPECT_FALSE(s.assets.sounds == nullptr || melee->Audio_Attacks.empty()) << "voices from the sound table";
}

TEST_F(NpcTest, AnimationStopsFarFromTheCameraAndGoesOnWhereItWas) {
    auto* e = s.Melee({20, 0, 0});
    auto* culling = e->GetComponent<MetroSandbox::NpcAnimationCulling>();
    ASSERT_NE(culling, nullptr);
    engine::Animator& animator = *e->anim;
    // A lethal blow brings the animator to "Die", a state that would visibly be lost if switching
    // the animator off and on restarted it.
    e->GetDamage(1000, Vector3::zero());
    s.Run(1.0);
    ASSERT_EQ(animator.GetCurrentAnimatorStateInfo(0).name, "Die");
    // The limit is moved instead of the enemy, which stands 20 m from the player: 5 leaves it
    // outside and 150 brings it back inside.
    culling->distance = 5.0f;
    // The change need not show at once; 0.6 s is 30 frames of 1/50 s.
    s.Run(0.6);
    EXPECT_TRUE(culling->culled());
    EXPECT_FALSE(animator.enabled());
    culling->distance = 150.0f;
    s.Run(0.6);
    EXPECT_FALSE(culling->culled());
    EXPECT_TRUE(animator.enabled());
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).name, "Die") << "a body stays down";
}

TEST_F(NpcTest, TheReportCountsKillsTheDamageTakenAndTheCrowd) {
    s.Points({0, 0, 30}, {{30, 0, 30}});
    auto* walker = s.Civilian({0, 0, 30});
    auto* other = s.Civilian({0, 0, 30});
    s.PlacePlayer({40, 0, 0});
    auto* e = s.Melee({40, 0, 1.0f});
    // Status and target are set by hand so that the blow can be struck directly, 1 m from the
    // player, without waiting for the enemy to decide on it.
    e->status = MetroSandbox::Status::Hitting;
    e->target = &s.hero().transform();
    e->HitBareHand();
    auto* victim = s.Melee({-40, 0, 0});
    victim->GetDamage(1000, Vector3::zero());
    // A blow of 5 leaves the walker alive and fleeing, while 1000 kills the other. The crowd is
    // therefore 2 civilians, 1 alive and 1 killed.
    walker->GetDamage(5, Vector3::zero());
    other->GetDamage(1000, Vector3::zero());
    const auto enemies = MetroSandbox::NpcReport::Enemies();
    EXPECT_EQ(enemies["killed"], 1);
    EXPECT_EQ(enemies["alive"], 1);
    EXPECT_EQ(enemies["blowsLanded"], 1);
    EXPECT_EQ(enemies["playerDamageTaken"], e->damagePower);
    EXPECT_EQ(enemies["byStatus"]["Died"], 1);
    const auto crowd = MetroSandbox::NpcReport::Crowd();
    EXPECT_EQ(crowd["civilians"], 2);
    EXPECT_EQ(crowd["alive"], 1);
    EXPECT_EQ(crowd["fleeing"], 1);
    EXPECT_EQ(crowd["killed"], 1);
}

}  // namespace
}  // namespace ruzo::test
