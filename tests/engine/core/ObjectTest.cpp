// Handles, destruction, lookups and messages by name.

#include <gtest/gtest.h>

#include <any>
#include <stdexcept>

#include "common/ExpectedCheck.h"
#include "common/TestWorld.h"

using namespace engine;
using ruzo::test::ExpectedCheck;
using ruzo::test::TestWorld;

namespace {

struct Health : Component {
    int hp = 10;
};
// Adds nothing of its own; it exists so that lookups and Refs for Health can be tried on a derived
// type.
struct Armor : Health {};
struct Tracker : Component {
    Ref<GameObject> target;
    Ref<Health> health;
};

}  // namespace

TEST(Ref, ReadsNullOnceTheTargetOrItsObjectIsDestroyed) {
    TestWorld world;
    GameObject* go = world.Create("enemy");
    auto* armor = go->AddComponent<Armor>();
    Ref<GameObject> goRef = go;
    Ref<Armor> armorRef(armor);
    Ref<Health> asBase = armorRef;  // upcast keeps the same target
    // A second upcast, this time from Ref<Health>, which must still lead to the same component as
    // the raw armor pointer.
    Ref<Component> copy = asBase;
    EXPECT_TRUE(asBase == armorRef);
    EXPECT_EQ(copy.get(), armor);
    EXPECT_EQ(asBase->hp, 10);

    Object::Destroy(go);
    // Read before Step, while the memory still exists: a Ref turns null at the call to Destroy,
    // not when the object is freed. The component Refs follow although only their object was
    // destroyed.
    for (bool alive : {static_cast<bool>(goRef), static_cast<bool>(armorRef), static_cast<bool>(asBase),
                       static_cast<bool>(copy)})
        EXPECT_FALSE(alive);
    EXPECT_TRUE(goRef == nullptr);
    world.Step();  // freed now: the Refs stay null and safe
    EXPECT_EQ(armorRef.get(), nullptr);
    // The step has freed the object, so IsAlive is asked here about a stale pointer and has to
    // answer false.
    EXPECT_FALSE(Object::IsAlive(go));
}

TEST(Ref, DestroyingOneComponentLeavesTheObject) {
    TestWorld world;
    GameObject* go = world.Create("a");
    auto* health = go->AddComponent<Health>();
    Ref<Health> ref = health;
    Ref<GameObject> goRef = go;
    Object::Destroy(health);
    EXPECT_FALSE(ref);
    // The lookup skips the component at once, although it stays in memory until the step below.
    EXPECT_EQ(go->GetComponent<Health>(), nullptr);
    world.Step();
    EXPECT_TRUE(goRef);
    EXPECT_EQ(go->components().size(), 1u);  // the Transform
}

TEST(Object, TransformCannotBeDestroyedAlone) {
    TestWorld world;
    GameObject* go = world.Create("a");
    {
        // The block closes the expectation before Step, so the refusal has to come from Destroy
        // itself and not from the end of the frame.
        ExpectedCheck misuse("Transform cannot be destroyed");
        Object::Destroy(&go->transform());
    }
    world.Step();
    EXPECT_TRUE(Object::IsAlive(go));
    EXPECT_EQ(world.log().Count("Transform cannot be destroyed", LogLevel::Error), 1u);
}

TEST(Object, DestroyImmediateFreesNowOutsideCallbacksAndDefersInside) {
    TestWorld world;
    GameObject* a = world.Create("a");
    Ref<GameObject> aRef = a;
    Object::DestroyImmediate(a);
    EXPECT_FALSE(aRef);
    EXPECT_FALSE(Object::IsAlive(a));
    // There was no Step, so an empty scene shows that the object left it during the call.
    EXPECT_TRUE(world.scene().GetAllGameObjects().empty());

    struct Killer : Component {
        GameObject* victim = nullptr;
        bool freedInside = true;
        void Update() override {
            if (!victim) return;
            DestroyImmediate(victim);
            // Despite the name, true means that the victim counts as destroyed while its memory is
            // still there: the name can be read, IsAlive says no and isDestroyed says yes.
            freedInside = !victim->name.empty() && !Object::IsAlive(victim) && victim->isDestroyed();
            // Cleared because the victim is freed by the end of this frame and a later Update must
            // not touch it.
            victim = nullptr;
        }
    };
    GameObject* b = world.Create("b");
    auto* killer = world.Create("k")->AddComponent<Killer>();
    killer->victim = b;
    world.Step();
    EXPECT_TRUE(killer->freedInside);  // still readable during the frame
    EXPECT_EQ(world.log().Count("DestroyImmediate during a callback", LogLevel::Warning), 1u);
    // The deferred destruction is done by the end of the step: b is gone and the killer's own
    // object is the one left.
    EXPECT_EQ(world.scene().GetAllGameObjects().size(), 1u);
}

TEST(Object, InstanceIdsAreUnique) {
    TestWorld world;
    GameObject* a = world.Create("a");
    GameObject* b = world.Create("b");
    EXPECT_NE(a->GetInstanceID(), b->GetInstanceID());
    // A Transform has an id of its own, so ids must not repeat between objects and components
    // either.
    EXPECT_NE(a->GetInstanceID(), a->transform().GetInstanceID());
}

TEST(Find, SeesOnlyActiveLiveObjects) {
    TestWorld world;
    GameObject* player = world.Create("Player");
    player->tag = "Player";
    GameObject* hand = world.Create("Hand");
    hand->transform().SetParent(&player->transform());
    GameObject* hidden = world.Create("Hidden");
    hidden->tag = "Player";
    hidden->SetActive(false);
    GameObject* doomed = world.Create("Doomed");
    doomed->tag = "Enemy";
    // This test never steps the world, so the doomed object must drop out of the lookups on the
    // strength of this call alone.
    Object::Destroy(doomed);
    player->AddComponent<Health>();
    hidden->AddComponent<Health>();
    hand->AddComponent<Armor>();

    EXPECT_EQ(GameObject::Find("Player"), player);
    // A slash walks down from parent to child. The same path with a leading slash works too, but
    // the reversed order finds nothing.
    EXPECT_EQ(GameObject::Find("Player/Hand"), hand);
    EXPECT_EQ(GameObject::Find("/Player/Hand"), hand);
    EXPECT_EQ(GameObject::Find("Hand/Player"), nullptr);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    EXPECT_EQ(GameObject::Find("Doomed"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), player);
    // Two objects carry this tag, but Hidden is switched off, which leaves one.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 1u);
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Enemy").empty());
    EXPECT_EQ(FindObjectsOfType<Health>().size(), 2u);  // player's and the hand's Armor
    // Passing true adds the Health on the inactive Hidden to the two found above.
    EXPECT_EQ(FindObjectsOfType<Health>(true).size(), 3u);
    EXPECT_EQ(FindObjectOfType<Armor>(), hand->GetComponent<Armor>());

    // Lookups through the hierarchy.
    EXPECT_EQ(player->GetComponentInChildren<Armor>(), hand->GetComponent<Armor>());
    EXPECT_EQ(hand->GetComponentInParent<Health>(), hand->GetComponent<Armor>());  // itself first
    // The search includes the object it starts from: the player's own Health plus the hand's
    // Armor.
    EXPECT_EQ(player->GetComponentsInChildren<Health>().size(), 2u);
    hand->SetActive(false);
    // An inactive child is skipped unless the caller passes true, as the next line does.
    EXPECT_EQ(player->GetComponentInChildren<Armor>(), nullptr);
    EXPECT_NE(player->GetComponentInChildren<Armor>(true), nullptr);
    // Objects kept across scenes are found too.
    Object::DontDestroyOnLoad(player);
    EXPECT_EQ(GameObject::Find("Player"), player);
}

TEST(SendMessage, ReachesEveryRegisteredComponentOfAnActiveObject) {
    TestWorld world;
    GameObject* go = world.Create("door");
    auto* a = go->AddComponent<Health>();
    auto* b = go->AddComponent<Health>();
    auto* c = go->AddComponent<Health>();
    int plain = 0;
    int sum = 0;
    // A handler without parameters is called whether or not the message carries an argument, so
    // both sends below count.
    a->RegisterMessage("Open", [&] { ++plain; });
    b->RegisterMessage("Open", [&](const std::any& arg) {
        // The argument is empty when the sender gave none, and any_cast would throw on that, so it
        // is tested first. The two sends add nothing and then 5.
        if (arg.has_value()) sum += std::any_cast<int>(arg);
    });
    // The throw is caught and logged for each send, which makes two errors, and it must not keep
    // the message from the other components.
    c->RegisterMessage("Open", [](const std::any&) { throw std::runtime_error("jammed"); });
    b->SetEnabled(false);  // disabled components still receive messages

    go->SendMessage("Open");
    go->SendMessage("Open", 5);
    EXPECT_EQ(plain, 2);
    EXPECT_EQ(sum, 5);
    EXPECT_EQ(world.log().Count("jammed", LogLevel::Error), 2u);

    go->SetActive(false);
    // An inactive object does not pass the message on, so plain stays at 2. The option says that a
    // missing receiver is acceptable here.
    go->SendMessage("Open", SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(plain, 2);
}

TEST(SendMessage, MissingReceiverIsAWarningUnlessNotRequired) {
    TestWorld world;
    GameObject* go = world.Create("box");
    go->SendMessage("Explode");
    EXPECT_EQ(world.log().Count("Explode", LogLevel::Warning), 1u);
    go->SendMessage("Explode", SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(world.log().Count("Explode", LogLevel::Warning), 1u);

    GameObject* child = world.Create("lid");
    child->transform().SetParent(&go->transform());
    int hits = 0;
    child->AddComponent<Health>()->RegisterMessage("Explode", [&] { ++hits; });
    // The box itself has no handler, but the broadcast goes down to the lid. One receiver anywhere
    // below is enough, so the warning count stays at the one from the first send.
    go->BroadcastMessage("Explode");
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(world.log().Count("Explode", LogLevel::Warning), 1u);
}
