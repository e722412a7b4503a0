// Lookups by type and by tag follow every change of the world (activation, parenting, destruction, tags),
// and a frame of a big world costs what its live parts cost, not what the world holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "common/TestWorld.h"

using namespace engine;
using ruzo::test::TestWorld;

namespace {

// An unrelated type that fills the world, so that lookups have something to pass over or to leave
// undisturbed.
struct Prop : Component {};
struct Pickup : Component {};
struct Medkit : Pickup {};
// Not a Component itself, so a lookup by this type has to reach Dummy through its second base.
struct ITarget {
    virtual ~ITarget() = default;
};
struct Dummy : Component, ITarget {};

// One change to the holder and what lookups should then say. The two flags differ for objects that
// are inactive but alive; a destroyed object is found by neither lookup.
struct Case {
    const char* name;
    // Puts the object holding the looked-for component in some state.
    std::function<void(TestWorld&, GameObject& holder)> change;
    bool found;          // by FindObjectOfType() and FindWithTag
    bool foundInactive;  // by FindObjectOfType(true)
};

// Activity here belongs to the object and its ancestors. Disabling just the component leaves it
// findable, while an inactive parent hides a child that was never switched off.
const Case kCases[] = {
    {"Active", [](TestWorld&, GameObject&) {}, true, true},
    {"SwitchedOff", [](TestWorld&, GameObject& go) { go.SetActive(false); }, false, true},
    {"SwitchedOffAndOn",
     [](TestWorld&, GameObject& go) {
         go.SetActive(false);
         go.SetActive(true);
     },
     true, true},
    {"ParentSwitchedOff",
     [](TestWorld& w, GameObject& go) {
         GameObject* parent = w.Create("parent");
         go.transform().SetParent(&parent->transform());
         parent->SetActive(false);
     },
     false, true},
    {"ParentedUnderAnInactiveObject",
     [](TestWorld& w, GameObject& go) {
         GameObject* parent = w.Create("parent");
         parent->SetActive(false);
         // The reverse order of the row above: the parent is already off when the child arrives,
         // so it is the parenting that has to take the child out of the lookups.
         go.transform().SetParent(&parent->transform());
     },
     false, true},
    {"TakenOutOfAnInactiveParent",
     [](TestWorld& w, GameObject& go) {
         GameObject* parent = w.Create("parent");
         go.transform().SetParent(&parent->transform());
         parent->SetActive(false);
         // The holder's own switch stayed on throughout, so leaving the inactive parent is enough
         // to make it active again.
         go.transform().SetParent(nullptr);
     },
     true, true},
    {"ComponentDisabled", [](TestWorld&, GameObject& go) { go.GetComponent<Medkit>()->SetEnabled(false); },
     true, true},
    {"Destroyed", [](TestWorld&, GameObject& go) { Object::Destroy(&go); }, false, false},
    {"ParentDestroyed",
     [](TestWorld& w, GameObject& go) {
         GameObject* parent = w.Create("parent");
         go.transform().SetParent(&parent->transform());
         // The holder is destroyed along with its parent, without a call of its own.
         Object::Destroy(parent);
     },
     false, false},
    {"MovedToDontDestroyOnLoad", [](TestWorld&, GameObject& go) { Object::DontDestroyOnLoad(&go); }, true,
     true},
};

class Lookups : public ::testing::TestWithParam<Case> {};

TEST_P(Lookups, FollowTheStateOfTheObject) {
    const Case& c = GetParam();
    TestWorld world;
    // These five are not touched by the change, so their count must stay at 5 in both passes
    // whatever happens to the holder.
    for (int i = 0; i < 5; ++i) world.Create("prop")->AddComponent<Prop>();
    GameObject* holder = world.Create("holder");
    holder->AddComponent<Medkit>();
    holder->tag = "Respawn";
    c.change(world, *holder);
    for (int frame = 0; frame < 2; ++frame) {  // right after the change, then after the frame's flushes
        EXPECT_EQ(FindObjectOfType<Medkit>() != nullptr, c.found) << "frame " << frame;
        EXPECT_EQ(FindObjectOfType<Pickup>() != nullptr, c.found) << "frame " << frame;
        // The base type is asked for while the holder carries a Medkit, so this also covers
        // finding an inactive component through its base class.
        EXPECT_EQ(FindObjectOfType<Pickup>(true) != nullptr, c.foundInactive) << "frame " << frame;
        EXPECT_EQ(GameObject::FindWithTag("Respawn") != nullptr, c.found) << "frame " << frame;
        EXPECT_EQ(GameObject::FindGameObjectsWithTag("Respawn").size(), c.found ? 1u : 0u);
        EXPECT_EQ(FindObjectsOfType<Prop>().size(), 5u);
        world.Step();
    }
}

INSTANTIATE_TEST_SUITE_P(Registry, Lookups, ::testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

TEST(Registry, FindsSubclassesAndInterfacesInCreationOrder) {
    TestWorld world;
    auto* first = world.Create("a")->AddComponent<Medkit>();
    world.Create("b")->AddComponent<Prop>();
    auto* second = world.Create("c")->AddComponent<Pickup>();
    auto* third = world.Create("d")->AddComponent<Medkit>();
    auto* dummy = world.Create("e")->AddComponent<Dummy>();

    // The subclass and the base are mixed in one result in creation order, not grouped by type:
    // Medkit, Pickup, Medkit.
    EXPECT_EQ(FindObjectsOfType<Pickup>(), (std::vector<Pickup*>{first, second, third}));
    EXPECT_EQ(FindObjectsOfType<Medkit>(), (std::vector<Medkit*>{first, third}));
    EXPECT_EQ(FindObjectsOfType<ITarget>(), (std::vector<ITarget*>{dummy}));
    EXPECT_EQ(FindObjectOfType<Dummy>(), dummy);
    // Each of the five objects has one Transform, and it is found like other components.
    EXPECT_EQ(FindObjectsOfType<Transform>().size(), 5u);
    EXPECT_EQ(FindObjectOfType<Medkit>(), first);  // the one registered first
}

struct Spawner : Component {
    void Update() override {
        if (spawned) return;
        spawned = gameObject().AddComponent<Medkit>();
        // Asked in the same Update that added the component, so the lookup cannot wait for the end
        // of the frame to learn of it. The guard above keeps this to the first frame.
        foundAtOnce = FindObjectOfType<Medkit>() == spawned;
    }
    Medkit* spawned = nullptr;
    bool foundAtOnce = false;
};

TEST(Registry, AComponentAddedDuringAFrameIsFoundAtOnce) {
    TestWorld world;
    auto* spawner = world.Create("spawner")->AddComponent<Spawner>();
    world.Step(2);
    ASSERT_NE(spawner->spawned, nullptr);
    EXPECT_TRUE(spawner->foundAtOnce);
}

TEST(Registry, ManyRemovalsAndReturnsKeepEveryOtherComponentFindable) {
    TestWorld world;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 600; ++i) {
        objects.push_back(world.Create("o" + std::to_string(i)));
        objects.back()->AddComponent<Prop>();
        objects.back()->tag = i % 2 ? "Odd" : "Even";
    }
    // Off from the front, on again in another order, some destroyed: holes, compactions and re-entries.
    for (int i = 0; i < 500; ++i) objects[i]->SetActive(false);
    // These come back from the highest index down: 499, 496 and so on to 100, which makes 134
    // objects. The result must still be in creation order, not in the order of their return.
    for (int i = 499; i >= 100; i -= 3) objects[i]->SetActive(true);
    // Hits indices 0, 7, up to 595, which is 86 objects, some of them active and some switched
    // off.
    for (int i = 0; i < 600; i += 7) Object::Destroy(objects[i]);
    world.Step();

    std::vector<Prop*> expected;
    std::size_t odd = 0;
    for (int i = 0; i < 600; ++i) {
        // The destroyed ones must be skipped before anything else, because the step has freed them
        // and their pointers may not be followed.
        if (i % 7 == 0) continue;
        // Repeats the loops above as a rule: from 500 on nothing was switched off, and below that
        // every third index came back. Index 100 is on, since 399 divides by 3; 101 is off, since
        // 398 leaves 2.
        const bool on = i >= 500 || (i >= 100 && (499 - i) % 3 == 0);
        if (!on) continue;
        expected.push_back(objects[i]->GetComponent<Prop>());
        if (i % 2) ++odd;
    }
    EXPECT_EQ(FindObjectsOfType<Prop>(), expected);
    // With inactive objects included, all but the 86 destroyed ones are found.
    EXPECT_EQ(FindObjectsOfType<Prop>(true).size(), 600u - 86u);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Odd").size(), odd);
    ASSERT_NE(FindObjectOfType<Prop>(), nullptr);
    EXPECT_TRUE(FindObjectOfType<Prop>()->gameObject().activeInHierarchy());
}

TEST(Registry, ATagChangeMovesTheObjectBetweenTags) {
    TestWorld world;
    GameObject* a = world.Create("a");
    GameObject* b = world.Create("b");
    a->tag = "Enemy";
    b->tag = "Enemy";
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{a, b}));
    // A plain assignment to the field is enough: the next lookup by either tag must already see
    // the change, without a step.
    a->tag = "Player";
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), b);
    EXPECT_EQ(GameObject::FindWithTag("Player"), a);
    // The two objects now carry Player and Enemy, so nothing is left under this name.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Untagged").size(), 0u);
    // Copies the value from one object's tag to another's. It is b that has to move to Player,
    // while a stays there, so the lookup below finds two.
    b->tag = a->tag;
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), nullptr);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 2u);
    EXPECT_TRUE(b->CompareTag("Player"));
    EXPECT_EQ(b->tag, "Player");
}

// A component that looks things up every frame, as singletons' lazy lookups and HUDs do.
struct Seeker : Component {
    void Update() override {
        // The comparison adds 1 when something is found and 0 otherwise, so the total shows that
        // the lookups gave real results.
        found += FindObjectOfType<Pickup>() != nullptr;
        found += FindObjectOfType<Dummy>(true) != nullptr;  // nothing carries one
        found += GameObject::FindWithTag("Player") != nullptr;
        found += static_cast<int>(FindObjectsOfType<Medkit>().size());
    }
    int found = 0;
};

// Visits of one frame of a world with `objects` idle objects (no per-frame hooks), half of them switched
// off, plus a few live ones.
std::uint64_t FrameVisits(int objects) {
    TestWorld world;
    for (int i = 0; i < objects; ++i) {
        GameObject* go = world.Create("idle");
        go->AddComponent<Prop>();
        go->tag = "Prop";
        // Half of the idle objects are active, so a frame that walks either the active or the
        // inactive ones would show up in the count.
        if (i % 2) go->SetActive(false);
    }
    world.Create("medkit")->AddComponent<Medkit>();
    world.Create("player")->tag = "Player";
    auto* seeker = world.Create("seeker")->AddComponent<Seeker>();
    // The first frames take in the setup of the new objects, so that the frame measured next is an
    // ordinary one.
    world.Step(3);
    const std::uint64_t before = world.engine().visits();
    world.Step();
    // A frame finds one Pickup, no Dummy, one Player and one Medkit, which makes 3; three frames
    // before the measurement and the measured one give 12.
    EXPECT_EQ(seeker->found, 3 * 4);  // three found in each of four frames
    return world.engine().visits() - before;
}

TEST(Registry, AFrameOfABigWorldVisitsWhatItsLivePartsNeed) {
    const std::uint64_t small = FrameVisits(1000);
    const std::uint64_t big = FrameVisits(10000);
    // Exact equality is asked for: even one visit per thousand idle objects would give 1 against
    // 10.
    EXPECT_EQ(big, small);
    // Equality alone would pass a cost that is high in both worlds, so the count is also held far
    // below the 500 active idle objects of the small one.
    EXPECT_LT(big, 100u);
}

}  // namespace
