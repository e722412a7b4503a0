/*
 * Finds an autopilot script file and starts the autopilots it calls for. Spawn hands the file to
 * SpawnOne, which either starts one menu or player autopilot or, for a file with "scripts", calls
 * itself once per listed file. The started autopilots are kept in two lists, which finished()
 * polls and which Spawn empties again on failure.
 */
#include "app/AutopilotSet.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/storage/TextFile.h"
#include "frontend/MenuAutopilot.h"
#include "gameplay/player/PlayerAutopilot.h"

namespace app {

// With "game", the result is autoplay/game.json under the assets folder if that exists. Otherwise
// the value comes back unchanged, which lets a caller compare it with a special word such as
// "none".
std::filesystem::path AutopilotSet::Resolve(const std::string& value,
                                            const std::filesystem::path& assetsDir) {
    const std::filesystem::path given(value);
    if (value.empty() || given.has_parent_path() || given.has_extension() || std::filesystem::exists(given))
        return given;
    const std::filesystem::path named = assetsDir / "autoplay" / (value + ".json");
    return std::filesystem::exists(named) ? named : given;
}

// The rollback clears both lists whole, so autopilots from an earlier successful call would go
// too.
bool AutopilotSet::Spawn(const std::filesystem::path& path, std::string& error) {
    if (SpawnOne(path, false, error)) return true;
    // A set with a bad script plays none of its scripts.
    for (const auto& m : menus_)
        if (m) engine::Object::Destroy(&m->gameObject());
    for (const auto& p : players_)
        if (p) engine::Object::Destroy(&p->gameObject());
    menus_.clear();
    players_.clear();
    endRun_ = false;
    return false;
}

bool AutopilotSet::SpawnOne(const std::filesystem::path& path, bool inSet, std::string& error) {
    std::string text, why;
    if (!engine::TextFile::Read(path.string(), "the file", text, why)) {
        error = why;
        return false;
    }
    // With exceptions off, malformed JSON gives a discarded value that is not an object, so such
    // text falls through to the single-script branch below.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_object() && doc.contains("scripts")) {
        // Limits the recursion to one level; without it, a set that lists itself would never stop
        // loading.
        if (inSet) {
            error = path.string() + ": a set of scripts cannot be part of another set";
            return false;
        }
        const nlohmann::json& scripts = doc["scripts"];
        if (!scripts.is_array() || scripts.empty()) {
            error = path.string() + ": \"scripts\" must be a list of script files";
            return false;
        }
        // Checked up front because value() below throws when the key holds another type.
        if (doc.contains("endRun") && !doc["endRun"].is_boolean()) {
            error = path.string() + ": \"endRun\" must be true or false";
            return false;
        }
        std::vector<std::filesystem::path> files;
        for (const nlohmann::json& s : scripts) {
            if (!s.is_string()) {
                error = path.string() + ": every entry of \"scripts\" must be a file name";
                return false;
            }
            files.push_back(path.parent_path() / s.get<std::string>());
        }
        // Every script is read before any plays, so a bad one leaves nothing half started.
        for (const auto& file : files) {
            // This pass only proves that each file can be read. A script with bad content still
            // fails in the next loop, after earlier ones have started, and Spawn then destroys
            // those.
            std::string ignored;
            if (!engine::TextFile::Read(file.string(), "the file", ignored, why)) {
                error = path.string() + ": " + why;
                return false;
            }
        }
        for (const auto& file : files)
            if (!SpawnOne(file, true, error)) {
                error = file.string() + ": " + error;
                return false;
            }
        // Set only once the whole set has started. A single script never gets here, so it does not
        // end the run by itself.
        endRun_ = doc.value("endRun", false);
        return true;
    }
    // The raw text decides which autopilot plays the script.
    if (MenuAutopilot::IsMenuScript(text)) {
        MenuAutopilot* menu = MenuAutopilot::Spawn(path.string(), &error);
        if (!menu) return false;
        menus_.emplace_back(menu);
    } else {
        MetroSandbox::PlayerAutopilot* player = MetroSandbox::PlayerAutopilot::Spawn(path.string(), &error);
        if (!player) return false;
        players_.emplace_back(player);
    }
    return true;
}

// An empty ref counts as unfinished, so losing an autopilot midway does not look like a completed
// script.
bool AutopilotSet::finished() const {
    if (empty()) return false;
    for (const auto& m : menus_)
        if (!m || !m->finished()) return false;
    for (const auto& p : players_)
        if (!p || !p->finished()) return false;
    return true;
}

}  // namespace app
