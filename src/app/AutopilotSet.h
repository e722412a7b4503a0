#pragma once
// AutopilotSet: the autopilots of one autoplay run. A script file is either one script (a menu script, with
// "menu": true, played by the menu autopilot; any other by the player autopilot) or a set of them that play
// one game together:
//
//   {"name": "whole-game", "scripts": ["mainmenu-to-city.json", "city-chain.json"], "endRun": true}
//
// Each script of a set is played by its own autopilot (paths relative to the set's file): the menu script
// once the main menu is up, the player script once a live player exists, so a set plays from the splash
// through the menu into the game. With "endRun" the run ends once every script of the set has played to its
// end (a run with random input plays on to its --seconds). A set may not name another set. Main thread only;
// needs a running engine with an input system.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

class MenuAutopilot;
namespace MetroSandbox {
class PlayerAutopilot;
}  // namespace MetroSandbox

namespace app {

class AutopilotSet {
public:
    // The script file an --autopilot value names: the file itself, or, for a bare name without a folder
    // or extension ("game"), assets/autoplay/<name>.json when that exists.
    static std::filesystem::path Resolve(const std::string& value, const std::filesystem::path& assetsDir);

    // Starts the autopilots of the file at `path`; false with `error` (nothing is played) when it or a
    // script it names cannot be read or is malformed.
    bool Spawn(const std::filesystem::path& path, std::string& error);

    bool empty() const { return menus_.empty() && players_.empty(); }
    bool endsRun() const { return endRun_; }
    // Every autopilot played its script to the end (false for an empty set).
    bool finished() const;

private:
    bool SpawnOne(const std::filesystem::path& path, bool inSet, std::string& error);

    std::vector<engine::Ref<MenuAutopilot>> menus_;
    std::vector<engine::Ref<MetroSandbox::PlayerAutopilot>> players_;
    bool endRun_ = false;
};

}  // namespace app
