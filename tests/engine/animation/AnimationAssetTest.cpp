/*
 * Feeds JSON text to the readers of controllers, clips and avatars and checks both what they
 * return and what they report. A refused document gives null, while a document with some bad parts
 * still gives an object, with warnings for what was dropped or replaced. The controller's cases
 * form a table that runs through one parameterised test; the other tests spell out the resulting
 * values. The last test runs all three readers over a folder of JSON files, if it is there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/Avatar.h"

namespace {

using engine::AnimatorController;

struct AssetCase {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* label;
    const char* json;
    bool loads;
    const char* message;  // in the error, or in a warning when it loads
};

class ControllerAssets : public ::testing::TestWithParam<AssetCase> {};

TEST_P(ControllerAssets, BadPartsAreReportedAndTheRestLoads) {
    std::string error;
    std::vector<std::string> warnings;
    auto c = AnimatorController::FromJson(GetParam().json, error, &warnings);
    ASSERT_EQ(c != nullptr, GetParam().loads) << error;
    // Error and warnings are joined so that one search serves both the refused rows and those that
    // load.
    std::string all = error;
    for (const auto& w : warnings) all += "\n" + w;
    EXPECT_NE(all.find(GetParam().message), std::string::npos) << all;
    // The controller is null for refused rows. Those that load all define a state A in a single
    // layer.
    if (c) {
        ASSERT_EQ(c->layers().size(), 1u);
        EXPECT_GE(c->layers()[0].FindState("A"), 0) << "the good parts survive";
    }
}

// Joined by the compiler with the string literals around it. Rows whose bad part is a transition
// share these two good states; rows about the states themselves write their own.
#define STATES R"("states": [{"name": "A", "length": 1}, {"name": "B", "length": 1}])"
INSTANTIATE_TEST_SUITE_P(
    Table, ControllerAssets,
    ::testing::Values(
        AssetCase{"Malformed", "{\"layers\": [", false, "malformed JSON"},
        AssetCase{"NotAnObject", "[1, 2]", false, "must be a JSON object"},
        AssetCase{"UnknownDestination",
                  R"({"layers": [{)" STATES
                  R"(, "transitions": [{"from": "A", "to": "Z", "hasExitTime": true}]}]})",
                  true, "unknown destination state 'Z'"},
        AssetCase{"UnknownParameter", R"({"layers": [{)" STATES R"(, "transitions": [{"from": "A", "to": "B",
                      "conditions": [{"parameter": "Q", "mode": "if"}]}]}]})",
                  true, "unknown parameter 'Q'"},
        AssetCase{"ModeDoesNotFitType",
                  R"({"parameters": [{"name": "S", "type": "float"}], "layers": [{)" STATES R"(,
                      "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "S", "mode": "if"}]}]}]})",
                  true, "does not fit parameter 'S'"},
        AssetCase{"TransitionThatCouldNeverWait",
                  R"({"layers": [{)" STATES R"(, "transitions": [{"from": "A", "to": "B"}]}]})", true,
                  "needs conditions or an exit time"},
        AssetCase{"NonPositiveLength", R"({"layers": [{"states": [{"name": "A", "length": -2}]}]})", true,
                  "length must be above 0"},
        AssetCase{"WrongValueType", R"({"layers": [{"states": [{"name": "A", "length": "long"}]}]})", true,
                  "'length' is not a number"},
        AssetCase{
            "UnknownParameterType",
            R"({"parameters": [{"name": "P", "type": "vector"}], "layers": [{"states": [{"name": "A"}]}]})",
            true, "type must be float, int, bool or trigger"},
        AssetCase{"UnknownDefaultState", R"({"layers": [{"defaultState": "Q", "states": [{"name": "A"}]}]})",
                  true, "unknown default state 'Q'"}),
    [](const auto& p) { return std::string(p.param.label); });
#undef STATES

TEST(ControllerAssets, BadValuesFallBackToSafeOnes) {
    std::string error;
    auto c = AnimatorController::FromJson(
        R"({"layers": [{"states": [{"name": "A", "length": 0}, {"name": "B"}], "defaultState": "B"}]})",
        error);
    ASSERT_TRUE(c);
    // A length of 0 is not above 0, so it becomes 1.
    EXPECT_EQ(c->layers()[0].states[0].length, 1.0f);
    // The default state is kept as an index into the states: B is the second, hence 1.
    EXPECT_EQ(c->layers()[0].defaultState, 1);
}

TEST(AnimationClipAsset, StraightKeysAndLengthFromTheLastKey) {
    std::string error;
    auto clip = engine::AnimationClip::FromJson(R"({"name": "Open", "wrapMode": "once",
        "curves": [{"path": "Hinge", "property": "localEulerAngles.y", "keys": [[0, 0], [2, 90]]}]})",
                                                error);
    ASSERT_TRUE(clip) << error;
    // The JSON gives no length, so it is the time of the last key.
    EXPECT_EQ(clip->length, 2.0f);
    ASSERT_EQ(clip->curves.size(), 1u);
    // A quarter of the way from 0 to 90 is 22.5; a smooth ease with flat ends would give about
    // 14.1 here.
    EXPECT_NEAR(clip->curves[0].curve.Evaluate(0.5f), 22.5f, 1e-4f) << "[t, v] keys join by straight lines";
    // Past the last key the curve holds its value instead of running on to 135.
    EXPECT_NEAR(clip->curves[0].curve.Evaluate(3.0f), 90.0f, 1e-4f);
}

TEST(AnimationClipAsset, BadCurvesAreSkipped) {
    std::string error;
    std::vector<std::string> warnings;
    auto clip = engine::AnimationClip::FromJson(R"({"name": "X", "curves": [
        {"property": "colour.r", "keys": [[0, 1]]},
        {"property": "localScale.x", "keys": [[0, "a"]]},
        {"property": "localScale.y", "keys": [[0, 1], [1, 2]]}]})",
                                                error, &warnings);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->curves.size(), 1u);
    // One warning for the unsupported property and one for the key whose value is text; each costs
    // only its own curve.
    EXPECT_EQ(warnings.size(), 2u);
}

TEST(AvatarAsset, MapsBonesAndSkipsUnknownOnes) {
    std::string error;
    std::vector<std::string> warnings;
    auto avatar = engine::Avatar::FromJson(R"({"name": "Rider", "human": {"Hips": "hips", "Tail": "tail"}})",
                                           error, &warnings);
    ASSERT_TRUE(avatar);
    EXPECT_TRUE(avatar->isHuman());
    EXPECT_EQ(avatar->BoneName(engine::HumanBodyBones::Hips), "hips");
    // A bone without a mapping gives an empty name.
    EXPECT_EQ(avatar->BoneName(engine::HumanBodyBones::LastBone), "");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Tail"), std::string::npos);
    // Without a "human" part the avatar still loads, but is not human.
    EXPECT_FALSE(engine::Avatar::FromJson(R"({"name": "Generic"})", error)->isHuman());
}

// Every reader of animation assets over the public JSON parsing corpus: refused documents are refused, and
// nothing crashes or throws.
TEST(AnimationAssetsCorpus, ReadersSurviveTheJsonTestSuite) {
    const std::filesystem::path dir =
        std::filesystem::path(RUZO_SHARED_DIR) / "data/JSONTestSuite/test_parsing";
    // The corpus is optional, so a checkout without it skips the test instead of failing it.
    if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no JSON corpus at " << dir;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // Binary mode hands the bytes to the readers as they are, with no translation of line
        // ends.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        const std::string text = buffer.str();
        std::string e1, e2, e3;
        const bool controller = AnimatorController::FromJson(text, e1) != nullptr;
        const bool clip = engine::AnimationClip::FromJson(text, e2) != nullptr;
        const bool avatar = engine::Avatar::FromJson(text, e3) != nullptr;
        // In this corpus the prefix n_ marks text a parser must refuse and y_ text it must accept;
        // files with other prefixes only have to be survived.
        if (name.rfind("n_", 0) == 0) {
            EXPECT_FALSE(controller || clip || avatar) << name;
        }
        if (name.rfind("y_", 0) == 0) {
            // Valid JSON need not be a valid controller: a bare array may still be refused, just
            // not as malformed.
            EXPECT_EQ(e1.find("malformed JSON"), std::string::npos) << name << ": " << e1;
        }
        ++files;
    }
    // Keeps a nearly empty folder from passing as a full run.
    EXPECT_GT(files, 100);
}

}  // namespace
