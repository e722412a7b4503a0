#pragma once
// CityLoader: reads the gameplay city from its data files (assets/city/, documented in the README there) and
// checks them, so that a bad city stops the program before anything runs (status 2) instead of building half
// a city.
//
// Refused, with an error naming the file and the item: a file that cannot be read or is not JSON, a wrong or
// missing "schemaVersion", a missing or mistyped required key, a number out of range, an id used twice
// within its kind, and a broken cross-reference the city cannot do without: a road to nowhere (an end that
// is no intersection), a checkpoint without a next one or with an unknown next one, a spawner, taxi route or
// stop line naming an unknown checkpoint or lane, a key that opens no garage door, a spawn point inside a
// building.
// Skipped with a warning, the city going on without the item: an unknown key, an item of an unknown kind, a
// placed item (vehicle, pickup, key, point, enemy post, character) inside a building, a radar entry or an
// objective naming no item, a garage door that no key opens (it stays locked).
// Never throws.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/city/CityData.h"

namespace content {

class CityLoader {
public:
    static constexpr int kSchemaVersion = 1;

    // The data files, in the order they are read.
    static const std::vector<std::string>& FileNames();

    // Reads every file of `folder`. False with `error` when the city cannot be built.
    static bool Load(const std::filesystem::path& folder, CityData& out, std::string& error);
    // The same from texts by file name (every name of FileNames() must be there).
    static bool LoadTexts(const std::map<std::string, std::string>& texts, CityData& out, std::string& error);

    // The city read at start-up (GameSession), shared by the scene builds; nullptr until Remember is called.
    static std::shared_ptr<const CityData> Loaded();
    static void Remember(std::shared_ptr<const CityData> city);
};

}  // namespace content
