/*
 * Checks the city loader against the shipped files, whole and deliberately damaged, and then the
 * rule for restoring a stored player location. The damaged cases start from the shipped texts held
 * in memory, change one file and hand the set to LoadTexts, so nothing on disk is touched. Each
 * case expects either a refusal whose error names the file and the item, or a loaded city with a
 * matching warning. Many expectations quote ids, positions and counts of the shipped city, so
 * edits to its files can require changes here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "content/city/CityLoader.h"
#include "content/city/CitySpawn.h"

namespace {

using content::CityData;
using content::CityLoader;
using J = nlohmann::ordered_json;

const std::filesystem::path kCity = std::filesystem::path(RUZO_SOURCE_DIR) / "assets" / "city";

// Maps each file name the loader expects to its text. A file that cannot be opened gives an empty
// text here rather than a failure, so the trouble shows up only when the text is parsed.
std::map<std::string, std::string> ShippedTexts() {
    std::map<std::string, std::string> texts;
    for (const std::string& name : CityLoader::FileNames()) {
        std::ifstream in(kCity / name);
        std::stringstream s;
        s << in.rdbuf();
        texts[name] = s.str();
    }
    return texts;
}

TEST(CityData, TheShippedCityLoadsWhole) {
    CityData city;
    std::string error;
    ASSERT_TRUE(CityLoader::Load(kCity, city, error)) << error;
    // The streamed message is evaluated only when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(city.warnings.empty()) << city.warnings.front();
    EXPECT_EQ(city.blocks.size(), 64u);  // 8 x 8
    EXPECT_GE(city.info.bounds.width(), 1000.0f);
    EXPECT_GT(city.buildings.size(), 200u);
    EXPECT_FALSE(city.parks.empty());
    EXPECT_FALSE(city.water.empty());
    EXPECT_FALSE(city.airfields.empty());
    EXPECT_FALSE(city.helipads.empty());
    EXPECT_FALSE(city.garages.empty());
    // Compares only the counts; that each key fits a door is left to the loader's own checks,
    // which the damaged cases below exercise.
    EXPECT_EQ(city.keys.size(), city.garages.size());
    for (auto kind : {content::VehicleKind::Car, content::VehicleKind::Bike, content::VehicleKind::Boat,
                      content::VehicleKind::Helicopter, content::VehicleKind::Airplane})
        EXPECT_TRUE(std::any_of(city.vehicles.begin(), city.vehicles.end(),
                                [&](const content::CityVehicle& v) { return v.kind == kind; }));
    // The traffic graph: every lane begins and ends with a checkpoint (with a slowing one and the turns
    // across the junctions between), lights at every junction of three or more roads.
    auto endingIn = [&](const std::string& suffix) {
        return std::count_if(city.checkpoints.begin(), city.checkpoints.end(),
                             [&](const content::CityCheckpoint& k) {
                                 // The length test comes first because the subtraction below is
                                 // unsigned and would wrap for an id shorter than the suffix. For
                                 // "H00_F_out" and "_out" the lengths are 9 and 4, so the
                                 // comparison starts at position 5 and matches.
                                 return k.id.size() > suffix.size() &&
                                        k.id.compare(k.id.size() - suffix.size(), suffix.size(), suffix) == 0;
                             });
    };
    // Every road counts as two lanes, each with one checkpoint of either ending; 10 roads would
    // need 20 of each.
    EXPECT_EQ(endingIn("_in"), static_cast<long>(city.roads.size() * 2));
    EXPECT_EQ(endingIn("_out"), static_cast<long>(city.roads.size() * 2));
    EXPECT_FALSE(city.signals.empty());
    EXPECT_FALSE(city.spawners.empty());
    EXPECT_FALSE(city.taxiRoutes.empty());
    EXPECT_FALSE(city.spawnPoints.empty());
    EXPECT_FALSE(city.targetPoints.empty());
    EXPECT_FALSE(city.enemyPosts.empty());
    EXPECT_FALSE(city.pickups.empty());
    EXPECT_EQ(city.targets.size(), 3u);
    EXPECT_FALSE(city.radar.empty());
    EXPECT_FALSE(city.objectives.empty());
}

// A broken file: refused naming the item (`error` set), or loaded with the item skipped and said so.
struct BrokenCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores, as GoogleTest requires.
    const char* name;
    // Selects the text to damage, and must also appear in the error when the case expects a
    // refusal.
    const char* file;
    std::function<void(J&)> breakIt;  // null: the text below replaces the file
    const char* text;
    // Decides which outcome the test checks: when it is set, the warning is not looked at; when it
    // is null, the warning must be set.
    const char* error;    // expected in the error, or null when the city still loads
    const char* warning;  // expected among the warnings when it loads
};

class BrokenFiles : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenFiles, AreRefusedNamingTheItemOrSkippedWithAWarning) {
    const BrokenCase c = GetParam();
    // Read afresh for every case, so the damage done by one never reaches the next.
    std::map<std::string, std::string> texts = ShippedTexts();
    if (c.breakIt) {
        // Changing the parsed tree and writing it out again keeps the file valid JSON, so the
        // refusal comes from the content checks and not from the parser. The cases pick items by
        // their index in the shipped file: roads[3] has to stay "H30" for its expected message to
        // match, so reordering items there breaks cases here.
        J root = J::parse(texts[c.file]);
        c.breakIt(root);
        texts[c.file] = root.dump();
    } else {
        // Replaces the whole file, for damage that a parsed tree cannot express, such as JSON that
        // stops halfway.
        texts[c.file] = c.text;
    }
    CityData city;
    std::string error;
    const bool loaded = CityLoader::LoadTexts(texts, city, error);
    if (c.error) {
        // Stops the test if the city loaded after all, since the error text would then say nothing
        // about this case.
        ASSERT_FALSE(loaded);
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        return;
    }
    ASSERT_TRUE(loaded) << error;
    bool found = false;
    // One warning containing the text is enough. Others may stand beside it, because one damaged
    // item can upset things that refer to it.
    for (const std::string& w : city.warnings) found = found || w.find(c.warning) != std::string::npos;
    EXPECT_TRUE(found) << "no warning with: " << c.warning;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenFiles,
    ::testing::Values(
        BrokenCase{"NotJson", "roads.json", nullptr, "{\"schemaVersion\": 1, \"roads\": [", "malformed JSON",
                   nullptr},
        BrokenCase{"NewerSchema", "pickups.json", [](J& j) { j["schemaVersion"] = 2; }, nullptr,
                   "schemaVersion: expected 1", nullptr},
        BrokenCase{"RoadToNowhere", "roads.json", [](J& j) { j["roads"][3]["to"] = "Nowhere"; }, nullptr,
                   "roads \"H30\": a road to nowhere: \"to\" \"Nowhere\"", nullptr},
        BrokenCase{"CheckpointWithoutNext", "traffic.json",
                   [](J& j) { j["checkpoints"][2]["next"] = J::array(); }, nullptr,
                   "checkpoints \"H00_F_out\".next: a checkpoint without a next one", nullptr},
        BrokenCase{"CheckpointToNowhere", "traffic.json",
                   [](J& j) { j["checkpoints"][0]["next"][0] = "CP_X"; }, nullptr,
                   "next[0]: no checkpoint \"CP_X\"", nullptr},
        BrokenCase{"SpawnerOnNoCheckpoint", "traffic.json",
                   [](J& j) { j["spawners"][0]["startCheckpoint"] = "Lost"; }, nullptr,
                   "spawners \"SPAWN0\".startCheckpoint: no checkpoint \"Lost\"", nullptr},
        BrokenCase{"KeyForAMissingDoor", "garages.json", [](J& j) { j["keys"][1]["keyId"] = 99; }, nullptr,
                   "keys \"HarbourKey\".keyId: a key for a missing door", nullptr},
        BrokenCase{"StopLineOnNoLane", "intersections.json",
                   [](J& j) { j["intersections"][0]["stopLines"][0]["lane"] = "Z9"; }, nullptr,
                   ".lane: no lane \"Z9\"", nullptr},
        BrokenCase{"DuplicateId", "vehicles.json",
                   [](J& j) { j["vehicles"][1]["id"] = j["vehicles"][0]["id"]; }, nullptr,
                   "the id is used twice", nullptr},
        BrokenCase{"MissingPosition", "pickups.json", [](J& j) { j["pickups"][2].erase("position"); },
                   nullptr, "pickups[2] \"Pickup2\".position: missing", nullptr},
        BrokenCase{"HeightOutOfRange", "blocks.json", [](J& j) { j["buildings"][0]["height"] = -5; }, nullptr,
                   ".height: expected a number from 1 to 500", nullptr},
        BrokenCase{"NotANumber", "water.json", [](J& j) { j["volumes"][0]["surface"] = "deep"; }, nullptr,
                   "volumes[0] \"River\".surface: expected a number", nullptr},
        BrokenCase{"SpawnInsideABuilding", "city.json",
                   [](J& j) {
                       // This point lies in the first block's first building. A player spawn there
                       // refuses the whole city, while the pickup and the city point placed at the
                       // same spot below only cause a warning.
                       j["player"]["spawn"]["position"] = J::array({28.0, 1.0, 28.0});
                   },
                   nullptr, "player.spawn: inside building", nullptr},
        // The game goes on without these.
        BrokenCase{"PickupInsideABuilding", "pickups.json",
                   [](J& j) {
                       j["pickups"][0]["position"] = J::array({28.0, 1.0, 28.0});
                   },
                   nullptr, nullptr, "pickups \"Pickup0\": stands inside building"},
        BrokenCase{"CityPointInsideABuilding", "citypoints.json",
                   [](J& j) {
                       j["targetPoints"][0]["position"] = J::array({28.0, 1.0, 28.0});
                   },
                   nullptr, nullptr, "stands inside building"},
        BrokenCase{"UnknownVehicleKind", "vehicles.json", [](J& j) { j["vehicles"][0]["kind"] = "tank"; },
                   nullptr, nullptr, "unknown vehicle kind \"tank\", skipped"},
        BrokenCase{"RadarOfNothing", "radar.json",
                   [](J& j) {
                       // Inner pairs that begin with a string become keys and values, so this
                       // appends one object to the array and leaves the shipped entries as they
                       // were.
                       j["objects"].push_back({{"object", "Ghost"}, {"type", "car"}});
                   },
                   nullptr, nullptr, "objects \"Ghost\": no city item of that id; skipped"},
        BrokenCase{"ObjectiveOfNothing", "objectives.json",
                   [](J& j) { j["objectives"][1]["target"] = "Ghost"; }, nullptr, nullptr,
                   "objectives 1.target: no city item \"Ghost\"; skipped"},
        BrokenCase{"EventWithoutReceiver", "objectives.json",
                   [](J& j) { j["objectives"][7]["onClaim"] = {{"event", "StartRun"}}; }, nullptr,
                   ".onClaim: names no object and no tag", nullptr},
        BrokenCase{"AreaOfNoSize", "objectives.json",
                   [](J& j) { j["objectives"][3]["area"]["size"] = J::array({0.0, 5.0, 5.0}); }, nullptr,
                   ".area.size: each side 0.5 to 500 m", nullptr},
        BrokenCase{"CountingNothing", "objectives.json",
                   [](J& j) { j["objectives"][13]["counted"].push_back("Ghost"); }, nullptr, nullptr,
                   "objectives 13.counted: no city item \"Ghost\"; left out"},
        BrokenCase{"SpokenByNobody", "objectives.json", [](J& j) { j["objectives"][4]["speaker"] = "Nobody"; },
                   nullptr, nullptr, "objectives 4.speaker: no character \"Nobody\"; its lines cannot be heard"},
        BrokenCase{"UnknownKey", "landmarks.json", [](J& j) { j["helipads"][0]["colour"] = "red"; }, nullptr,
                   nullptr, "helipads[0] \"Helipad\".colour: unknown key, ignored"},
        BrokenCase{"DoorWithoutKey", "garages.json", [](J& j) { j["keys"].erase(2); }, nullptr, nullptr,
                   "garages \"Garage2\": no key opens its door (9); it stays locked"},
        BrokenCase{"AmmoForNoPistol", "pickups.json", [](J& j) { j["pickups"][1]["weapon"] = "Shotgun"; },
                   nullptr, nullptr, "pickups[1] \"Pickup1\".weapon: \"Shotgun\" is no weapon of this kind"},
        BrokenCase{
            "PadWithoutCharacter", "pickups.json",
            [](J& j) {
                // The pad has an id, a kind and a position but no "character" key, which is the
                // one thing under test. The three numbers become a JSON array because they do not
                // form key and value pairs.
                j["pickups"].push_back({{"id", "Pad"}, {"kind", "character"}, {"position", {20, 0.15, 6.5}}});
            },
            nullptr, nullptr, "a character pad needs \"character\", skipped"},
        BrokenCase{"TargetWithoutHealth", "targets.json", [](J& j) { j["targets"][0]["health"] = 0; },
                   nullptr, "targets[0] \"RangeTarget1\".health: expected", nullptr}),
    [](const ::testing::TestParamInfo<BrokenCase>& param) { return std::string(param.param.name); });

TEST(CityData, AFileThatCannotBeReadIsNamed) {
    CityData city;
    std::string error;
    EXPECT_FALSE(CityLoader::Load(std::filesystem::path(RUZO_SOURCE_DIR) / "no-such-city", city, error));
    EXPECT_NE(error.find("city.json"), std::string::npos) << error;
}

// One stored position and the words its refusal must contain.
struct LocationCase {
    engine::Vector3 at;
    const char* refusal;  // "" when restored
};

TEST(CitySpawn, AStoredLocationIsRestoredOnlyWhereThePlayerCanStand) {
    CityData city;
    std::string error;
    ASSERT_TRUE(CityLoader::Load(kCity, city, error)) << error;
    // The second coordinate is the height. The plaza, sky and below-city cases share x 515 and z
    // 517 and differ only in height, 0.15, 500 and -50, so those two refusals can come only from
    // the height.
    const LocationCase cases[] = {
        {{515.0f, 0.15f, 517.0f}, ""},                  // the plaza
        {{62.5f, 0.15f, -2.0f}, ""},                    // on a road
        {{28.0f, 1.0f, 28.0f}, "inside building"},      // in the first block's first building
        {{5000.0f, 0.0f, 500.0f}, "outside the city"},  // far away
        {{500.0f, -3.0f, 1040.0f}, "under water"},      // in the river
        {{515.0f, 500.0f, 517.0f}, "too high"},         // in the sky
        {{515.0f, -50.0f, 517.0f}, "below the city"},
    };
    for (const LocationCase& c : cases) {
        // Refusal returns the reason as text, and an empty text means that the player may be put
        // back there.
        const std::string why = content::CitySpawn::Refusal(city, c.at);
        // Accepted places need their own branch: searching for an empty string succeeds in any
        // text, so the check below would pass even if the location had been refused.
        if (std::string(c.refusal).empty())
            EXPECT_TRUE(why.empty()) << why;
        else
            EXPECT_NE(why.find(c.refusal), std::string::npos) << c.at << ": " << why;
    }
}

}  // namespace
