// Pickups in the world (cash, medkit, ammunition, meat, weapons): each pays once, also when it is touched
// twice or its video completes twice; a video that does not complete leaves it to ask again; a video that
// completes after the pickup is gone pays nothing; cash paid by a video is on disk at once.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "CombatFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/storage/PlayerPrefs.h"
#include "gameplay/combat/AmmoScript.h"
#include "gameplay/combat/CashScript.h"
#include "gameplay/combat/GainScript.h"
#include "gameplay/combat/MedkitScript.h"
#include "gameplay/combat/WeaponScript.h"
#include "gameplay/hud/InventoryManager.h"
#include "gameplay/player/CharacterRoster.h"
#include "gameplay/player/MeatScript.h"

namespace ruzo::test {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Vector3;
using MetroSandbox::WeaponType;

// The order matters: Make uses the value as an index into its table of tags, so a new kind needs
// its tag at the same position.
enum class Kind { Cash, Medkit, Ammo, Meat, Weapon };

// The text in what also becomes the name of the generated test, so it must be unique and hold only
// letters, digits or underscores.
struct PickupCase {
    const char* what;
    Kind kind;
    bool video;
};

// The roster is loaded because the fixture selects character 1 and the meat checks read
// Characters[1].
MetroSandbox::PlayerRigOptions WithDinosaur() {
    MetroSandbox::PlayerRigOptions o;
    o.roster = MetroSandbox::CharacterRoster::Load();
    return o;
}

class Pickups : public ArmedPlayerTest, public ::testing::WithParamInterface<PickupCase> {
protected:
    Pickups() : ArmedPlayerTest(WithDinosaur()) {
        hero().SelectCharacterIndex(1);  // a dinosaur, which grows
    }

    // A pickup of `kind` beside the player, as a trigger volume with its tag.
    GameObject* Make(Kind kind, bool video) {
        static const char* const tags[] = {"Cash", "Medkit", "Ammo", "Meat", "Untagged"};
        GameObject* go = gw.Box("Pickup", {20.0f, 0.5f, 0.0f}, {1, 1, 1}, tags[static_cast<int>(kind)], true);
        switch (kind) {
            case Kind::Cash:
                // Cash and meat express a video by not being gainable, the inverse of the weapon's
                // isAd. Medkit and ammunition ignore the video argument.
                go->AddComponent<MetroSandbox::CashScript>()->isGainable = !video;
                break;
            case Kind::Medkit:
                go->AddComponent<MetroSandbox::MedkitScript>();
                break;
            case Kind::Ammo:
                go->AddComponent<MetroSandbox::AmmoScript>()->AmmoWeaponType = WeaponType::Pistol2;
                break;
            case Kind::Meat:
                go->AddComponent<MetroSandbox::MeatScript>()->isGainable = !video;
                break;
            case Kind::Weapon: {
                auto* weapon = go->AddComponent<MetroSandbox::WeaponScript>();
                weapon->isAd = video;
                weapon->weaponType = WeaponType::Pistol3;
                break;
            }
        }
        return go;
    }

    // The player's trigger meets the pickup (a weapon pickup feels the player itself).
    void Touch(GameObject& pickup) {
        // The handlers are called directly, so a touch happens exactly when a test asks for it.
        // The weapon is tested first because its pickup has a box collider too and would otherwise
        // be sent to the player's handler.
        auto* volume = pickup.GetComponent<engine::BoxCollider>();
        if (auto* weapon = pickup.GetComponent<MetroSandbox::WeaponScript>())
            weapon->OnTriggerEnter(*hero().cold);
        else if (volume)
            hero().OnTriggerEnter(*volume);
    }

    // What the pickup has paid so far, in its own unit.
    int Paid(Kind kind) {
        // These are totals, not differences, so the comparisons with Unit rely on the player
        // starting with none of each.
        switch (kind) {
            case Kind::Cash:
                return hero().Coin;
            case Kind::Medkit:
                return MetroSandbox::InventoryManager::MedkitAmount();
            case Kind::Ammo:
                return MetroSandbox::InventoryManager::AmmoAmount(WeaponType::Pistol2);
            case Kind::Meat: {
                // Tenths of scale grown (or growing towards).
                const float scale =
                    std::max(hero().targetScale.x, hero().bodyVisual->transform().localScale().x);
                // The larger of target and current scale shows growth as soon as it is ordered. A
                // default of 1.0 growing to 1.1 gives 0.1 * 10 = 1; rounding keeps a float result
                // just under 1 from being cut to 0.
                return static_cast<int>(std::lround((scale - hero().Characters[1].defaultscale) * 10.0f));
            }
            case Kind::Weapon:
                return static_cast<int>(MetroSandbox::CombatStats::Get().pickups);
        }
        return 0;
    }
    int Unit(Kind kind) {
        switch (kind) {
            // Make sets no amounts, so 100 and 20 are what the cash and ammunition scripts pay by
            // default.
            case Kind::Cash:
                return 100;
            case Kind::Ammo:
                return 20;
            default:
                return 1;
        }
    }
};

TEST_P(Pickups, APickupPaysOnceWhenTouchedTwiceOrItsVideoCompletesTwice) {
    const PickupCase c = GetParam();
    VideoAnswers videos;
    // Completions are now held in pending instead of running at once, and the test decides when
    // each video ends.
    videos.complete = false;
    GameObject* pickup = Make(c.kind, c.video);
    engine::Ref<GameObject> handle = pickup;
    gw.world.Step(1);
    Touch(*pickup);
    Touch(*pickup);
    if (c.video) {
        EXPECT_EQ(Paid(c.kind), 0) << c.what << ": nothing before the video completes";
        ASSERT_EQ(videos.pending.size(), 2u) << c.what << ": each touch asks";
        // Both requests were made before either was paid, so the second completion must find the
        // pickup already taken.
        for (auto& done : videos.pending) done();
    }
    EXPECT_EQ(Paid(c.kind), Unit(c.kind)) << c.what;
    // This touch comes before another step, while the raw pointer can still be used; after the run
    // below only the handle is asked.
    Touch(*pickup);
    if (c.video) {
        // The list was not emptied, so the earlier completions run a second time here.
        for (auto& done : videos.pending) done();
    }
    Run(1.2);
    EXPECT_EQ(Paid(c.kind), Unit(c.kind)) << c.what << ": and only once";
    // Destroyed and merely deactivated both count as gone; the handle is tested first so that a
    // destroyed object is not dereferenced.
    EXPECT_FALSE(handle && handle->activeInHierarchy()) << c.what << ": gone";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Pickups,
    ::testing::Values(PickupCase{"cash", Kind::Cash, false}, PickupCase{"cashVideo", Kind::Cash, true},
                      PickupCase{"medkit", Kind::Medkit, false}, PickupCase{"ammo", Kind::Ammo, false},
                      PickupCase{"meat", Kind::Meat, false}, PickupCase{"meatVideo", Kind::Meat, true},
                      PickupCase{"weapon", Kind::Weapon, false},
                      PickupCase{"weaponVideo", Kind::Weapon, true}),
    [](const auto& tp) { return std::string(tp.param.what); });

// Borrows Make and Touch without having a parameter, so tests on this fixture must not call
// GetParam.
class VideoPickups : public Pickups {};

TEST_F(VideoPickups, AVideoNotCompletedLeavesThePickupToAskAgain) {
    // A new VideoAnswers for each kind starts the count of requests from zero.
    for (Kind kind : {Kind::Cash, Kind::Meat, Kind::Weapon}) {
        VideoAnswers videos;
        videos.complete = false;
        GameObject* pickup = Make(kind, true);
        gw.world.Step(1);
        Touch(*pickup);
        videos.pending.clear();  // the video failed: its completion never runs
        gw.world.Step(5);
        EXPECT_TRUE(pickup->activeInHierarchy());
        Touch(*pickup);
        // The list asked keeps the request whose completion was dropped, so 2 means the failed one
        // and the new one.
        EXPECT_EQ(videos.asked.size(), 2u) << "asks again";
        // Each kind is placed at the same spot, so the old pickup is removed before the next is
        // made.
        engine::Object::Destroy(pickup);
        gw.world.Step(1);
    }
    EXPECT_EQ(hero().Coin, 0);
}

TEST_F(VideoPickups, AVideoThatCompletesAfterThePickupIsGonePaysNothing) {
    VideoAnswers videos;
    videos.complete = false;
    GameObject* cash = Make(Kind::Cash, true);
    GameObject* meat = Make(Kind::Meat, true);
    gw.world.Step(1);
    Touch(*cash);
    Touch(*meat);
    engine::Object::Destroy(cash);
    engine::Object::Destroy(meat);
    gw.world.Step(2);
    // The completions are held by videos and outlive both pickups, so they must cope with an
    // object that no longer exists.
    for (auto& done : videos.pending) done();
    EXPECT_EQ(hero().Coin, 0);
    EXPECT_FLOAT_EQ(hero().bodyVisual->transform().localScale().x, hero().Characters[1].defaultscale);
}

// The cash of a video is stored as it is credited: a process killed right after the video keeps it.
TEST(CashOnDisk, CashPaidByAVideoSurvivesAKillRightAfter) {
    // The process id keeps parallel runs apart, and a folder left by an earlier process with the
    // same id is cleared first.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ruzo-cash-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child plays the killed game. It leaves by _exit, so no destructor or exit handler gets a
    // late chance to write the cash, and it never returns to the test runner, which would then run
    // in two processes.
    if (child == 0) {
        {
            GameplayWorld gw(1.0 / 50.0);
            // The folder is opened before the player is built, so the player works with the stored
            // values from the start.
            PlayerPrefs::OpenDataDir(dir);
            gw.Ground();
            MetroSandbox::PlayerRig rig = gw.BuildPlayer();
            gw.world.Step(2);
            VideoAnswers videos;
            GameObject* cash = gw.Box("Cash", {5.0f, 0.5f, 0.0f}, {1, 1, 1}, "Cash", true);
            auto* script = cash->AddComponent<MetroSandbox::CashScript>();
            script->isGainable = false;
            // An amount other than the default 100 shows that the value read back is the one paid
            // here.
            script->CashAmount = 250;
            gw.world.Step(1);
            script->Get();
            ::_exit(rig.hero->Coin == 250 ? 0 : 3);  // no Save, no Close: killed here
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Checks made in the child could not fail the parent's test, so the exit status carries the
    // result: a crash fails here, and code 3 below means the cash was not credited in memory.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    TestWorld world;
    ASSERT_TRUE(PlayerPrefs::OpenDataDir(dir));
    EXPECT_EQ(PlayerPrefs::GetInt("GameCash", 0), 250);
    // The store is closed before its folder is deleted and goes back to memory for the tests that
    // follow.
    PlayerPrefs::Close();
    PlayerPrefs::UseMemory();
    std::filesystem::remove_all(dir);
}

TEST_F(ArmedPlayerTest, LootDropsOneOfItsTemplatesAboveTheDropper) {
    GameObject* dropper = gw.world.Create("Dropper");
    dropper->transform().SetPosition({3.0f, 0.0f, 3.0f});
    auto* gain = dropper->AddComponent<MetroSandbox::GainScript>();
    // Asked before the list is filled, to cover the empty case.
    EXPECT_EQ(gain->Spread(), nullptr) << "an empty list drops nothing";
    gain->gainables.push_back(engine::Prefab("LootA", [](GameObject&) {}));
    gain->gainables.push_back(engine::Prefab("LootB", [](GameObject&) {}));
    int a = 0;
    for (int k = 0; k < 40; ++k) {
        GameObject* loot = gain->Spread();
        ASSERT_NE(loot, nullptr);
        EXPECT_EQ(loot->transform().position(), Vector3(3.0f, 1.0f, 3.0f));
        a += loot->name == "LootA(Clone)";
    }
    // An even choice gives about 20 of 40. The wide bounds, 6 to 34, let chance vary but catch a
    // drop that always picks the same template.
    EXPECT_GT(a, 5);
    EXPECT_LT(a, 35);
}

}  // namespace
}  // namespace ruzo::test
