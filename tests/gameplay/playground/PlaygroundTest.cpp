// The Playground scene end to end: the tour script walks, jumps, fights the dummy, swims and opens the door,
// with the keyboard or with the on-screen controls; the reproduction scripts of play faults (getting off
// every vehicle, an aim released in the air, a sprint off the 5 m ledge) end on foot, out of aim, alive; the
// combat script clears the shooting range and grows the Raptor; the door holds the way shut until it opens;
// the goTo step walks round the wall on the walkable mesh.

#include <gtest/gtest.h>

#include <string>

#include "common/gameplay/GameplayWorld.h"
#include "content/PlaygroundScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/UISystem.h"
#include "gameplay/combat/CombatReport.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/player/ControllerType.h"
#include "gameplay/player/GrowthReport.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/player/PlayerAutopilot.h"
#include "gameplay/player/PlayerReport.h"
#include "gameplay/player/ThirdPersonController.h"
#include "gameplay/vehicles/DoorScript.h"

namespace ruzo::test {
namespace {

using MetroSandbox::ControllerType;
using MetroSandbox::HeroController;
using MetroSandbox::PlayerAutopilot;

// Loads the Playground under `scheme` and plays `script` (a file of assets/autoplay) to its end.
class PlaygroundRun {
public:
    PlaygroundRun(const std::string& script, ControllerType scheme) {
        MetroSandbox::StoreControllerType(scheme);
        engine::SceneManager::Register(std::string(content::PlaygroundScene::kName),
                                       content::PlaygroundScene::kBuildIndex,
                                       &content::PlaygroundScene::Build);
        engine::SceneManager::LoadScene(content::PlaygroundScene::kName);
        std::string error;
        PlayerAutopilot* spawned = PlayerAutopilot::Spawn(
            std::string(RUZO_SOURCE_DIR) + "/assets/autoplay/" + script + ".json", &error);
        EXPECT_NE(spawned, nullptr) << error;
        pilot = spawned;
    }
    // Frames until the script ends (at most `seconds`), watching the player on the way.
    void Play(double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60) && !(pilot && pilot->finished());
             ++frame) {
            gw.world.Step();
            if (HeroController* hero = HeroController::instance.get()) {
                swam = swam || (hero->thirdPersonController && hero->thirdPersonController->isSwimming);
                airborne = airborne || hero->isFalling;
                maxY = std::max<double>(maxY, hero->transform().position().y);
            }
            if (auto* hud = MetroSandbox::GameCanvas_Controller::instance.get())
                roared = roared || hud->isRoaring;
        }
        gw.world.Step(30);  // the last step's effects settle
        state = MetroSandbox::PlayerReport::EndState();
    }

    GameplayWorld gw;
    engine::UISystem ui;  // the on-screen controls take fingers through the UI
    engine::Ref<PlayerAutopilot> pilot;
    nlohmann::ordered_json state;
    bool swam = false, airborne = false, roared = false;
    double maxY = -10;
};

class PlaygroundTour : public ::testing::TestWithParam<ControllerType> {};

TEST_P(PlaygroundTour, WalksJumpsFightsSwimsAndOpensTheDoor) {
    PlaygroundRun run("playground", GetParam());
    run.Play(90);
    SCOPED_TRACE(run.state.dump(2));
    ASSERT_TRUE(run.pilot && run.pilot->finished());
    EXPECT_EQ(run.state["autopilot"]["controls"],
              GetParam() == ControllerType::Mobile ? "mobile" : "desktop");
    for (const auto& step : run.state["autopilot"]["timeline"])
        EXPECT_EQ(step["outcome"], "done") << step["step"];
    EXPECT_TRUE(run.swam);
    EXPECT_TRUE(run.airborne);
    EXPECT_GT(run.maxY, 1.9) << "climbed the ramp onto the platform";
    EXPECT_EQ(run.state["state"], "on foot");
    EXPECT_EQ(run.state["health"], 100);
    EXPECT_EQ(run.state["swingsLanded"], 4);
    bool dummyHit = false;
    for (const auto& c : run.state["characters"])
        if (c["name"] == "TrainingDummy") {
            EXPECT_EQ(c["health"], 100 - 10 - 12 - 12 - 10);
            dummyHit = true;
        }
    EXPECT_TRUE(dummyHit);
    EXPECT_EQ(run.state["keys"], nlohmann::ordered_json::array({7}));
    EXPECT_EQ(run.state["doors"][0]["isOpened"], true);
    EXPECT_TRUE(run.gw.world.log().Messages(engine::LogLevel::Error).empty());
    for (const auto& line : run.gw.world.log().Messages(engine::LogLevel::Warning)) ADD_FAILURE() << line;
}

INSTANTIATE_TEST_SUITE_P(Schemes, PlaygroundTour,
                         ::testing::Values(ControllerType::KeyboardMouse, ControllerType::Mobile),
                         [](const auto& tp) {
                             return std::string(tp.param == ControllerType::Mobile ? "Mobile"
                                                                                   : "KeyboardMouse");
                         });

class Reproduction : public ::testing::TestWithParam<const char*> {};

TEST_P(Reproduction, EndsOnFootOutOfAimAlive) {
    PlaygroundRun run(GetParam(), ControllerType::KeyboardMouse);
    run.Play(150);
    SCOPED_TRACE(run.state.dump(2));
    ASSERT_TRUE(run.pilot && run.pilot->finished());
    for (const auto& step : run.state["autopilot"]["timeline"])
        EXPECT_EQ(step["outcome"], "done") << step["step"];
    EXPECT_EQ(run.state["state"], "on foot");
    EXPECT_EQ(run.state["aiming"], false);
    EXPECT_EQ(run.state["health"], 100);
    EXPECT_EQ(run.state["interactedItem"], "");
    EXPECT_TRUE(run.gw.world.log().Messages(engine::LogLevel::Error).empty());
    for (const auto& line : run.gw.world.log().Messages(engine::LogLevel::Warning))
        if (line.find("has no camera of its own") == std::string::npos) ADD_FAILURE() << line;
}

INSTANTIATE_TEST_SUITE_P(Scripts, Reproduction,
                         ::testing::Values("get-off-vehicles", "aim-release-in-the-air", "ledge-run"),
                         [](const auto& tp) {
                             std::string name;
                             for (const char* c = tp.param; *c; ++c)
                                 if (*c != '-') name += *c;
                             return name;
                         });

// The combat script: picks up the pistol and ammunition, shoots the three range targets down (reloading on
// the way), becomes the Raptor, roars and eats eight pieces of meat, growing to its largest size.
TEST(Playground, TheCombatScriptShootsTheRangeReloadsAndGrowsTheRaptor) {
    PlaygroundRun run("combat", ControllerType::KeyboardMouse);
    run.Play(120);
    SCOPED_TRACE(run.state.dump(2));
    ASSERT_TRUE(run.pilot && run.pilot->finished());
    for (const auto& step : run.state["autopilot"]["timeline"])
        EXPECT_EQ(step["outcome"], "done") << step["step"];
    const nlohmann::ordered_json combat = MetroSandbox::CombatReport::ToJson();
    SCOPED_TRACE(combat.dump(2));
    EXPECT_GE(combat["shots"].get<int>(), 15);
    EXPECT_EQ(combat["targetHits"], combat["shots"]) << "every round on a target";
    EXPECT_EQ(combat["kills"], 3);
    EXPECT_GE(combat["reloads"].get<int>(), 1);
    EXPECT_EQ(combat["spareAmmo"]["Pistol1"], 24);
    for (const auto& pool : combat["pools"]) EXPECT_EQ(pool["grown"], 0) << pool["tag"];
    for (const auto& c : run.state["characters"]) {
        if (c["name"].get<std::string>().rfind("RangeTarget", 0) == 0) {
            EXPECT_EQ(c["health"], 0) << c["name"];
        }
    }
    const nlohmann::ordered_json growth = MetroSandbox::GrowthReport::ToJson();
    ASSERT_GE(growth.size(), 2u);
    EXPECT_EQ(growth[1]["selected"], true);
    EXPECT_EQ(growth[1]["meatEaten"], 8);
    EXPECT_NEAR(growth[1]["scale"].get<double>(), 1.6, 1e-3);
    EXPECT_NEAR(growth[1]["storedScale"].get<double>(), 1.6, 1e-3);
    EXPECT_TRUE(run.roared) << "the Raptor roared (R)";
    EXPECT_TRUE(run.gw.world.log().Messages(engine::LogLevel::Error).empty());
    for (const auto& line : run.gw.world.log().Messages(engine::LogLevel::Warning)) ADD_FAILURE() << line;
}

TEST(Playground, TheClosedDoorBlocksTheWayUntilItOpens) {
    PlaygroundRun run("playground", ControllerType::KeyboardMouse);
    run.pilot->gameObject().SetActive(false);  // this test walks by itself
    run.gw.world.Step(5);
    HeroController& hero = *HeroController::instance;
    const float doorZ = content::PlaygroundScene::kDoorZ;
    hero.characterController->SetEnabled(false);
    hero.transform().SetPosition({-8.0f, 0.0f, doorZ + 3.0f});
    hero.characterController->SetEnabled(true);
    run.gw.world.Step(10);
    auto walkSouth = [&](double seconds) {
        run.gw.device.SetLeftStick({0.0f, -1.0f});
        run.gw.world.Step(static_cast<int>(seconds * 60));
        run.gw.device.SetLeftStick({0.0f, 0.0f});
        run.gw.world.Step(2);
    };
    walkSouth(3.0);
    EXPECT_GT(hero.transform().position().z, doorZ) << "walked through the closed door";
    hero.Grab_Key(7);
    run.gw.device.Tap(engine::KeyCode::E);
    run.gw.world.Step(120);  // unlock, then the door swings open
    auto* door = engine::GameObject::Find("Door");
    ASSERT_NE(door, nullptr);
    EXPECT_TRUE(door->GetComponent<MetroSandbox::DoorScript>()->isOpened);
    engine::Transform* hinge = door->transform().Find("Hinge");
    ASSERT_NE(hinge, nullptr);
    EXPECT_NEAR(hinge->localEulerAngles().y, 95.0f, 0.5f) << "the door swung open";
    walkSouth(3.0);
    EXPECT_LT(hero.transform().position().z, doorZ - 1.0f) << "the open doorway lets the player through";
}

// goTo finds its way on the walkable mesh: from in front of the shooting range's backstop it walks round
// the end of the wall to the point behind it, where walking straight at it would stand against the wall.
TEST(Playground, GoToWalksRoundTheWallToThePointBehindIt) {
    PlaygroundRun run("playground", ControllerType::KeyboardMouse);
    run.pilot->gameObject().SetActive(false);
    run.gw.world.Step(5);
    // The Playground has no walkable mesh of its own: one from its colliders, as the city has.
    engine::NavMeshBuilder::Build(engine::SceneManager::GetActiveScene());
    HeroController& hero = *HeroController::instance;
    hero.characterController->SetEnabled(false);
    hero.transform().SetPosition({23.0f, 0.0f, -2.5f});
    hero.characterController->SetEnabled(true);
    run.gw.world.Step(10);
    engine::GameObject* object = engine::GameObject::Create("GoToPilot");
    auto* pilot = object->AddComponent<PlayerAutopilot>();
    std::string error;
    ASSERT_TRUE(pilot->LoadScript(
        R"({"steps": [{"do": "goTo", "x": 23, "z": -8, "within": 0.8, "sprint": true, "timeout": 40}]})",
        &error))
        << error;
    for (int frame = 0; frame < 45 * 60 && !pilot->finished(); ++frame) run.gw.world.Step();
    ASSERT_TRUE(pilot->finished());
    EXPECT_EQ(pilot->timeline().front().outcome, "done");
    EXPECT_LT(hero.transform().position().z, -7.0f);
}

// A goTo step needs its point and takes a "within" only when it is positive.
TEST(PlayerAutopilotScript, GoToStepsAreChecked) {
    GameplayWorld gw;
    engine::GameObject* object = engine::GameObject::Create("Pilot");
    auto* pilot = object->AddComponent<PlayerAutopilot>();
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {
        {R"({"steps": [{"do": "goTo", "x": 1, "z": 2}]})", true},
        {R"({"steps": [{"do": "goTo", "x": 1, "z": 2, "within": 3, "speed": 50, "timeout": 90}]})", true},
        {R"({"steps": [{"do": "goTo", "x": 1}]})", false},
        {R"({"steps": [{"do": "goTo", "x": 1, "z": 2, "within": 0}]})", false},
        {R"({"steps": [{"do": "goTo", "x": 1, "z": 2, "speed": -5}]})", false},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(pilot->LoadScript(c.text, &error), c.ok) << c.text << ": " << error;
    }
}

}  // namespace
}  // namespace ruzo::test
