// GenericObjectPool: FIFO reuse, the reset of every copy handed out, capacity and high-water marks, and the
// checks of returns under a wrong tag.

#include <gtest/gtest.h>

#include "CombatFixture.h"
#include "engine/core/Prefab.h"
#include "engine/physics/SphereCollider.h"

namespace ruzo::test {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using MetroSandbox::BulletScript;
using MetroSandbox::GenericObjectPool;

class Pool : public CombatTest {};

TEST_F(Pool, StartMakesEachTagsCopiesInactiveUnderThePool) {
    const auto& bullets = Stats("Bullet");
    EXPECT_EQ(bullets.created, bullets.size);
    EXPECT_GT(bullets.size, 0);
    EXPECT_EQ(bullets.idle, bullets.size);
    EXPECT_EQ(bullets.inUse, 0);
    for (const char* tag : {"Bullet", "FireImpact", "EnemyBullet", "ImpactParticle"})
        EXPECT_TRUE(pool->HasTag(tag));
    const std::size_t children = pool->transform().childCount();
    for (std::size_t k = 0; k < children; ++k)
        EXPECT_FALSE(pool->transform().GetChild(k)->gameObject().activeSelf());
    EXPECT_EQ(static_cast<int>(children), Stats("Bullet").size + Stats("FireImpact").size +
                                              Stats("EnemyBullet").size + Stats("ImpactParticle").size);
}

TEST_F(Pool, CopiesComeBackFirstInFirstOut) {
    GameObject* a = pool->SpawnFromPool("Bullet", {0, 5, 0}, Quaternion::identity());
    GameObject* b = pool->SpawnFromPool("Bullet", {0, 5, 0}, Quaternion::identity());
    ASSERT_NE(a, b);
    EXPECT_EQ(a->transform().position(), Vector3(0, 5, 0));
    EXPECT_TRUE(a->activeSelf());
    pool->ReturnToPool("Bullet", b);
    pool->ReturnToPool("Bullet", a);
    EXPECT_FALSE(a->activeSelf());
    // The rest of the queue comes first, then b, then a.
    for (int k = 0; k < Stats("Bullet").size - 2; ++k)
        pool->SpawnFromPool("Bullet", {}, Quaternion::identity());
    EXPECT_EQ(pool->SpawnFromPool("Bullet", {}, Quaternion::identity()), b);
    EXPECT_EQ(pool->SpawnFromPool("Bullet", {}, Quaternion::identity()), a);
}

// Every field a shot or a hit changes is back to the template's value when the copy is handed out again.
TEST_F(Pool, ReuseResetsEveryField) {
    MetroSandbox::Human* target = Target("Target", "Character", {0, 0, 5});
    BulletScript* used = Fire({0, 1, 0}, {0, 0, 1}, 80.0f, 33);
    used->EnemyShooted(7);  // an enemy bullet now: it will not hurt the character
    used->SetPoolTag("Bullet");
    used->SetImpactParticlePoolTag("ImpactParticle");
    used->SetBulletSpeed(99.0f);
    used->bulletLifeTime = 1.0f;
    used->shooter = gw.world.Create("Shooter");
    Run(0.08);
    ASSERT_TRUE(used->hasCollided);
    ASSERT_EQ(target->Health, 100);
    used->ReturnToPool();

    // Drain the queue until the used copy comes out again.
    BulletScript* again = nullptr;
    for (int k = 0; k < Stats("Bullet").capacity && again != used; ++k)
        again =
            pool->SpawnFromPool("Bullet", {0, 1, 0}, Quaternion::identity())->GetComponent<BulletScript>();
    ASSERT_EQ(again, used);
    EXPECT_FALSE(again->hasCollided);
    EXPECT_FALSE(again->isEnemyBullet) << "the enemy flag of the last use is gone";
    EXPECT_EQ(again->damagePower, 0);
    EXPECT_EQ(again->poolTag, "Bullet");
    EXPECT_EQ(again->impactParticlePoolTag, "FireImpact");
    EXPECT_EQ(again->bulletSpeed, 50.0f);
    EXPECT_EQ(again->bulletLifeTime, 5.0f);
    EXPECT_EQ(again->shooter.get(), nullptr);
    EXPECT_EQ(again->velocity(), Vector3::zero());
    EXPECT_TRUE(again->lifeTimerRunning());
}

// A pool configured with no copies still hands out copies, and those are reset like the others: a bullet
// that hits nothing returns after its life time instead of flying for ever.
TEST_F(Pool, ACopyMadeOnDemandIsResetAndReturnsAfterItsLifeTime) {
    const int before = Stats("Bullet").created;
    for (int k = 0; k < Stats("Bullet").size; ++k)
        pool->SpawnFromPool("Bullet", {0, 50, 0}, Quaternion::identity());
    BulletScript* fresh = Fire({0, 50, 0}, {1, 0, 0}, 1.0f);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(Stats("Bullet").created, before + 1) << "the queue was empty: a new copy";
    EXPECT_TRUE(fresh->lifeTimerRunning());
    Run(4.9);
    EXPECT_TRUE(fresh->gameObject().activeSelf());
    Run(0.2);
    EXPECT_FALSE(fresh->gameObject().activeSelf()) << "returned after bulletLifeTime";
    EXPECT_EQ(Stats("Bullet").inUse, 0);
    EXPECT_EQ(Stats("Bullet").highWater, Stats("Bullet").size + 1);
}

TEST_F(Pool, AtCapacityTheOldestCopyInUseIsTakenBack) {
    GenericObjectPool::Pool small;
    small.tag = "Small";
    small.prefab = engine::Prefab("Small", [](GameObject&) {});
    small.size = 1;
    small.capacity = 3;
    // A pool of its own for this definition (the scene's pool has prepared its queues already).
    engine::Object::Destroy(&pool->gameObject());
    gw.world.Step(1);
    auto* fresh = gw.world.Create("GenericObjectPool")->AddComponent<GenericObjectPool>();
    fresh->pools.push_back(small);
    gw.world.Step(2);
    ASSERT_EQ(GenericObjectPool::Get(), fresh);
    GameObject* first = fresh->SpawnFromPool("Small", {}, Quaternion::identity());
    GameObject* second = fresh->SpawnFromPool("Small", {}, Quaternion::identity());
    GameObject* third = fresh->SpawnFromPool("Small", {}, Quaternion::identity());
    EXPECT_EQ(fresh->StatsOf("Small")->created, 3);
    GameObject* fourth = fresh->SpawnFromPool("Small", {1, 2, 3}, Quaternion::identity());
    EXPECT_EQ(fourth, first) << "the copy handed out longest ago";
    EXPECT_TRUE(fourth->activeSelf());
    EXPECT_EQ(fourth->transform().position(), Vector3(1, 2, 3));
    const auto* s = fresh->StatsOf("Small");
    EXPECT_EQ(s->created, 3) << "never beyond the capacity";
    EXPECT_EQ(s->inUse, 3);
    EXPECT_EQ(s->highWater, 3);
    EXPECT_EQ(s->reclaimed, 1);
    fresh->ReturnToPool("Small", second);
    fresh->ReturnToPool("Small", second);  // a second return changes nothing
    EXPECT_EQ(fresh->StatsOf("Small")->idle, 1);
    EXPECT_EQ(fresh->StatsOf("Small")->inUse, 2);
    EXPECT_EQ(fresh->SpawnFromPool("Small", {}, Quaternion::identity()), second);
    EXPECT_EQ(fresh->SpawnFromPool("Small", {}, Quaternion::identity()), third) << "the next oldest";
}

TEST_F(Pool, UnknownTagsAreWarnedAndNothingIsLost) {
    EXPECT_EQ(pool->SpawnFromPool("Rocket", {}, Quaternion::identity()), nullptr);
    EXPECT_TRUE(gw.world.log().Contains("Pool with tag Rocket doesn't exist."));

    // A copy of this pool returned under a tag with no queue goes back to its own tag.
    GameObject* bullet = pool->SpawnFromPool("Bullet", {}, Quaternion::identity());
    const int idle = Stats("Bullet").idle;
    pool->ReturnToPool("Bulet", bullet);
    EXPECT_FALSE(bullet->activeSelf());
    EXPECT_EQ(Stats("Bullet").idle, idle + 1);
    EXPECT_TRUE(gw.world.log().Contains("returned under the unknown tag \"Bulet\""));
    // One returned under another pool's tag goes to its own too.
    GameObject* other = pool->SpawnFromPool("Bullet", {}, Quaternion::identity());
    const int impacts = Stats("FireImpact").idle;
    pool->ReturnToPool("FireImpact", other);
    EXPECT_EQ(Stats("FireImpact").idle, impacts);
    EXPECT_EQ(Stats("Bullet").idle, idle + 1);

    // An object the pool never made is only switched off, where it is.
    GameObject* stranger = gw.world.Create("Stranger");
    pool->ReturnToPool("Nope", stranger);
    EXPECT_FALSE(stranger->activeSelf());
    EXPECT_EQ(stranger->transform().parent(), nullptr);
    EXPECT_TRUE(gw.world.log().Contains("is no copy of this pool"));
}

TEST_F(Pool, ExpandPoolAddsIdleCopiesAndAnUnknownTagIsIgnored) {
    const auto before = Stats("FireImpact");
    pool->ExpandPool("FireImpact", 5);
    EXPECT_EQ(Stats("FireImpact").created, before.created + 5);
    EXPECT_EQ(Stats("FireImpact").idle, before.idle + 5);
    EXPECT_EQ(Stats("FireImpact").size, before.size + 5);
    pool->ExpandPool("Unknown", 5);
    EXPECT_FALSE(pool->HasTag("Unknown"));
}

TEST_F(Pool, ASecondPoolRemovesItself) {
    GameObject* second = gw.world.Create("SecondPool");
    second->AddComponent<GenericObjectPool>();
    gw.world.Step(1);
    EXPECT_EQ(GenericObjectPool::Get(), pool);
    EXPECT_FALSE(engine::Object::IsAlive(second));
}

}  // namespace
}  // namespace ruzo::test
