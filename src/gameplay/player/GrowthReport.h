#pragma once
// GrowthReport: how each character of the roster has grown, for the autoplay report and the demo: per
// character its name, the size it starts at and may reach, the size and camera kept in the preference store
// ("Char_<i>_..."), the size shown now for the character in play, and the pieces of meat it ate this run.
//
//   [{"index": 1, "name": "Raptor", "selected": true, "defaultscale": 0.8, "maxScale": 1.6,
//     "storedScale": 1.1, "storedCamDist": 5.5, "storedCamHeight": 2.0, "scale": 1.1, "meatEaten": 3}, ...]
//
// A value never stored reads null. Meals are counted by the meat pickup (RecordMeal) and reset with the
// engine's statics (engine::ResetHooks). Main thread only.

#include <nlohmann/json.hpp>

namespace MetroSandbox {

class GrowthReport {
public:
    static void RecordMeal(int characterIndex);
    static int MealsOf(int characterIndex);
    static void Reset();
    // Empty without a player.
    static nlohmann::ordered_json ToJson();
};

}  // namespace MetroSandbox
