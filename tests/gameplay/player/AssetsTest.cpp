// The player's data: the character roster, the animation controller, the sound table and autoplay scripts,
// as shipped and when they are bad.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/gameplay/GameplayWorld.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/log/Debug.h"
#include "engine/storage/Resources.h"
#include "gameplay/player/CharacterRoster.h"
#include "gameplay/player/PlayerAutopilot.h"

namespace ruzo::test {
namespace {

using engine::LogLevel;
using MetroSandbox::CharacterRoster;

// The world is built before the roster is loaded, because the last check reads that world's log
// and must see what the loading wrote to it.
TEST(Assets, TheRosterHasAHumanAndTwoDinosaursOfDifferentSizes) {
    GameplayWorld gw;
    const CharacterRoster roster = CharacterRoster::Load();
    // A fatal check: with a different number of characters, the counts below would mean little.
    ASSERT_EQ(roster.characters.size(), 3u);
    // Equal lengths collapse into one entry of the set, so a final size of 2 proves both that
    // there are two dinosaurs and that their lengths differ.
    std::set<float> dinosaurLengths;
    int humans = 0;
    for (const auto& c : roster.characters) {
        if (c.kind == "human") ++humans;
        if (c.kind == "dinosaur") dinosaurLengths.insert(c.body.length);
        // Equality is allowed: a character whose maxScale equals its defaultscale simply has no
        // room to grow.
        EXPECT_GE(c.maxScale, c.defaultscale) << c.name;
        EXPECT_GT(c.CameraDistance, 0.0f) << c.name;
    }
    EXPECT_EQ(humans, 1);
    EXPECT_EQ(dinosaurLengths.size(), 2u);
    // Warnings count as well as errors, since a mended roster still loads and gives itself away
    // only through a log line, as the BadRoster cases below show.
    EXPECT_EQ(gw.world.log().CountLevel(LogLevel::Warning) + gw.world.log().CountLevel(LogLevel::Error), 0u);
}

// One bad roster text with the number of characters that must come out of it and a fragment of the
// message that must be logged.
struct RosterCase {
    const char* what;
    const char* json;
    std::size_t characters;
    const char* logged;  // a line expected in the log
};

class BadRoster : public ::testing::TestWithParam<RosterCase> {};

// Bad input never yields an empty roster in these cases. Whichever way it was rescued, every
// character that comes out must satisfy the same rules: positive height, a maxScale not below
// defaultscale, and two or four legs.
TEST_P(BadRoster, ABadRosterIsMendedOrReplacedAndSaysSo) {
    const RosterCase& c = GetParam();
    GameplayWorld gw;
    const CharacterRoster roster = CharacterRoster::FromJson(c.json);
    EXPECT_EQ(roster.characters.size(), c.characters);
    EXPECT_TRUE(gw.world.log().Contains(c.logged)) << c.what;
    for (const auto& ch : roster.characters) {
        EXPECT_GT(ch.body.height, 0.0f);
        EXPECT_GE(ch.maxScale, ch.defaultscale);
        EXPECT_TRUE(ch.body.legs == 2 || ch.body.legs == 4);
    }
}

// The first three texts give no usable list, so the built-in roster with its one character takes
// over. The last three keep their single character and mend one field. The count is 1 either way,
// so the logged fragment is what tells the two outcomes apart. In "shrinking", a defaultscale of 2
// with a maxScale of 1 must come out with maxScale at least equal to defaultscale.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadRoster,
    ::testing::Values(
        RosterCase{"malformed", "{\"characters\": [", 1, "using the built-in roster"},
        RosterCase{"empty", "{\"characters\": []}", 1, "using the built-in roster"},
        RosterCase{"notAList", "{\"characters\": 3}", 1, "using the built-in roster"},
        RosterCase{"shrinking", "{\"characters\": [{\"name\": \"A\", \"defaultscale\": 2, \"maxScale\": 1}]}",
                   1, "it does not grow"},
        RosterCase{"threeLegs", "{\"characters\": [{\"name\": \"A\", \"body\": {\"legs\": 3}}]}", 1,
                   "has 3 legs"},
        RosterCase{"negativeHeight", "{\"characters\": [{\"name\": \"A\", \"body\": {\"height\": -1}}]}", 1,
                   "body.height"}),
    [](const auto& tp) { return std::string(tp.param.what); });

// Parses the shipped controller and checks the names other code relies on: parameters with their
// types, the three layers, and the events that fire during the base layer's motions.
TEST(Assets, ThePlayerAnimationControllerAnswersEveryParameterAndEvent) {
    GameplayWorld gw;
    auto text = engine::Resources::LoadText("animation/PlayerAnimator");
    ASSERT_TRUE(text);
    std::string error;
    std::vector<std::string> warnings;
    auto controller = engine::AnimatorController::FromJson(*text, error, &warnings);
    ASSERT_NE(controller, nullptr) << error;
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();

    using Type = engine::AnimatorControllerParameterType;
    // The type matters as much as the name: a Trigger declared as a Bool would still be found by
    // name, but fails the type comparison below.
    const std::pair<const char*, Type> parameters[] = {{"Speed", Type::Float},
                                                       {"MotionSpeed", Type::Float},
                                                       {"Grounded", Type::Bool},
                                                       {"FreeFall", Type::Bool},
                                                       {"Swim", Type::Bool},
                                                       {"Jump", Type::Trigger},
                                                       {"GetHit", Type::Trigger},
                                                       {"Die", Type::Trigger},
                                                       {"DrawIn", Type::Trigger},
                                                       {"DrawOut", Type::Trigger},
                                                       {"ShootingModeOn", Type::Trigger},
                                                       {"ShootingModeOff", Type::Trigger},
                                                       {"Ride", Type::Trigger},
                                                       {"GoOut", Type::Trigger},
                                                       {"Hit1", Type::Trigger},
                                                       {"Hit2", Type::Trigger},
                                                       {"Hit3", Type::Trigger},
                                                       {"Reload", Type::Trigger}};
    for (const auto& [name, type] : parameters) {
        // A missing name gives a negative index. The fatal check must come before the cast, which
        // would turn -1 into a huge position.
        const int i = controller->FindParameter(name);
        ASSERT_GE(i, 0) << name;
        EXPECT_EQ(controller->parameters()[static_cast<std::size_t>(i)].type, type) << name;
    }
    // Fatal because layers 2 and 0 are indexed directly below.
    ASSERT_EQ(controller->layers().size(), 3u);
    EXPECT_EQ(controller->layers()[2].defaultWeight, 0.0f) << "the aiming layer starts off";

    // A multiset keeps duplicates, so the count of exactly 1 below catches an event entered twice,
    // such as a double footstep, as well as a missing one. Keys join the owner and the function,
    // where the owner is either a state or one of the motions inside a state.
    std::multiset<std::string> events;
    for (const auto& state : controller->layers()[0].states) {
        for (const auto& e : state.events) events.insert(state.name + ":" + e.functionName);
        for (const auto& m : state.motions)
            for (const auto& e : m.events) events.insert(m.name + ":" + e.functionName);
    }
    for (const char* e :
         {"Hit1:DamageByBaseBall", "Hit2:DamageByBaseBall", "Hit3:DamageByBaseBall", "Walk:FootstepLeft",
          "Walk:FootstepRight", "Run:FootstepLeft", "Run:FootstepRight", "JumpStart:JumpSound"})
        EXPECT_EQ(events.count(e), 1u) << e;
    // A swing's damage must land before the swing's standstill ends (0.5 s after the first two swings).
    const auto& base = controller->layers()[0];
    for (const char* swing : {"Hit1", "Hit2"}) {
        const auto& s = base.states[static_cast<std::size_t>(base.FindState(swing))];
        // Event time is a fraction of the state's length, so the product is in seconds: an event
        // at 0.4 in a state of 1.1 s would land at 0.44 s, just in time.
        EXPECT_LT(s.events.front().time * s.length, 0.5f) << swing;
    }
}

// Load returns the number of clips it made. The empty error log and the lookups by name then show
// that the clips were built without errors and can be found.
TEST(Assets, TheGameplaySoundTableSynthesisesEveryClip) {
    GameplayWorld gw;
    auto text = engine::Resources::LoadText("sounds/GameplaySounds");
    ASSERT_TRUE(text);
    engine::AudioClipLibrary library;
    EXPECT_GE(library.Load(*text, "GameplaySounds"), 30);
    EXPECT_EQ(gw.world.log().CountLevel(LogLevel::Error), 0u);
    for (const char* name :
         {"footstep_left_1", "audioClips_Whoosh_1", "jump", "Land", "swimming", "FailedSFX"})
        EXPECT_NE(library.Find(name), nullptr) << name;
}

// A script text and whether LoadScript must accept it.
struct ScriptCase {
    const char* what;
    const char* json;
    bool ok;
};

class AutoplayScripts : public ::testing::TestWithParam<ScriptCase> {};

// Only parsing is tested: the world is never stepped, so no step of a script is carried out.
TEST_P(AutoplayScripts, ABadScriptIsRefusedWithAClearError) {
    const ScriptCase& c = GetParam();
    GameplayWorld gw;
    auto* pilot = gw.world.Create("Pilot")->AddComponent<MetroSandbox::PlayerAutopilot>();
    std::string error;
    EXPECT_EQ(pilot->LoadScript(c.json, &error), c.ok) << c.what;
    // A refused script must explain itself in the error text and leave the pilot with no steps at
    // all.
    if (!c.ok) {
        EXPECT_NE(error.find("autoplay script"), std::string::npos);
        EXPECT_EQ(pilot->stepCount(), 0u);
    }
}

// The accepted cases mark what is optional: "fight" works without any settings and "land" without
// a position, while "walkTo" and "flyTo" need z. Mouse keys are accepted as "mouse0" and "Mouse1".
// The number "1" written as text is refused, not converted.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoplayScripts,
    ::testing::Values(ScriptCase{"valid",
                                 R"({"steps": [{"do": "wait", "seconds": 1}, {"do": "tap", "key": "Space"},
                                         {"do": "walkTo", "x": 1, "z": 2}, {"do": "hold", "key": "mouse0"},
                                         {"do": "press", "key": "Mouse1"}, {"do": "release", "key": "Mouse1"}]})",
                                 true},
                      ScriptCase{"pressWithoutKey", R"({"steps": [{"do": "press"}]})", false},
                      ScriptCase{"malformed", R"({"steps": [)", false},
                      ScriptCase{"topLevelList", "[]", false},
                      ScriptCase{"noSteps", R"({"name": "x"})", false},
                      ScriptCase{"unknownAction", R"({"steps": [{"do": "fly"}]})", false},
                      ScriptCase{"tapWithoutKey", R"({"steps": [{"do": "tap"}]})", false},
                      ScriptCase{"unknownKey", R"({"steps": [{"do": "tap", "key": "Banana"}]})", false},
                      ScriptCase{"walkWithoutZ", R"({"steps": [{"do": "walkTo", "x": 1}]})", false},
                      ScriptCase{"negativeWait", R"({"steps": [{"do": "wait", "seconds": -1}]})", false},
                      ScriptCase{"textNumber", R"({"steps": [{"do": "wait", "seconds": "1"}]})", false},
                      ScriptCase{
                          "fight",
                          R"({"steps": [{"do": "fight"}, {"do": "fight", "tag": "Character", "range": 50,
                                         "hits": 2, "sprint": true, "seconds": 10}]})",
                          true},
                      ScriptCase{"fightTagNotText", R"({"steps": [{"do": "fight", "tag": 3}]})", false},
                      ScriptCase{"fightNegativeHits", R"({"steps": [{"do": "fight", "hits": -1}]})", false},
                      ScriptCase{"flight",
                                 R"({"steps": [{"do": "flyTo", "x": 1, "z": 2, "height": 80, "speed": 120},
                                         {"do": "land"}, {"do": "land", "x": 5, "z": 6, "speed": 50}]})",
                                 true},
                      ScriptCase{"flyWithoutZ", R"({"steps": [{"do": "flyTo", "x": 1}]})", false},
                      ScriptCase{"flyHeightText",
                                 R"({"steps": [{"do": "flyTo", "x": 1, "z": 2, "height": "high"}]})", false}),
    [](const auto& tp) { return std::string(tp.param.what); });

// One pilot loads every script in turn, so loading must also work on a pilot that already holds a
// script.
TEST(Assets, TheShippedAutoplayScriptsLoad) {
    GameplayWorld gw;
    auto* pilot = gw.world.Create("Pilot")->AddComponent<MetroSandbox::PlayerAutopilot>();
    std::string error;
    for (const char* name : {"playground", "get-off-vehicles", "aim-release-in-the-air", "ledge-run",
                             "enemy-camp", "shooter-post", "air-and-water"}) {
        // Not fatal, so one broken script does not hide the state of those after it.
        EXPECT_TRUE(pilot->LoadScriptFile(std::string(RUZO_SOURCE_DIR) + "/assets/autoplay/" + name + ".json",
                                          &error))
            << name << ": " << error;
        // Each script needs at least six steps, which catches a file that parses but has been cut
        // down to almost nothing.
        EXPECT_GT(pilot->stepCount(), 5u) << name;
    }
    // A file that does not exist is reported through the return value.
    EXPECT_FALSE(
        pilot->LoadScriptFile(std::string(RUZO_SOURCE_DIR) + "/assets/autoplay/missing.json", &error));
}

}  // namespace
}  // namespace ruzo::test
