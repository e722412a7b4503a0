/*
 * Decides on the first frame whether the saved player position may replace the spawn point. Start
 * parses the stored text for itself and passes the result to Refusal; only an empty reason lets
 * the hero load the position.
 */
#include "content/city/CitySpawn.h"

#include <string>

#include "engine/log/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "gameplay/player/HeroController.h"

namespace content {

// The tests run in order and the first that fails gives the reason, so a point both outside the
// bounds and too high is reported as outside.
std::string CitySpawn::Refusal(const CityData& city, const engine::Vector3& p) {
    if (!city.info.bounds.Contains(p.x, p.z)) return "it is outside the city";
    if (const CityBuilding* b = city.BuildingAt(p)) return "it is inside building \"" + b->id + "\"";
    // Tested one unit above the stored point, so water that stays below that height does not
    // refuse it.
    if (city.WaterAt(p + engine::Vector3(0.0f, 1.0f, 0.0f))) return "it is under water";
    if (p.y > city.info.lastLocationMaxHeight) return "it is too high above the city";
    // Exactly -10 still passes; -10.5 is refused.
    if (p.y < -10.0f) return "it is below the city";
    return {};
}

void CitySpawn::Start() {
    if (!city || !city->info.restoreLastLocation || !engine::PlayerPrefs::HasKey("LastLocation")) return;
    // The player must already exist by now; without one nothing is restored.
    MetroSandbox::HeroController* hero = MetroSandbox::HeroController::instance.get();
    if (!hero) return;
    engine::Vector3 stored;
    if (!MetroSandbox::HeroController::ParseLocation(engine::PlayerPrefs::GetString("LastLocation", ""),
                                                     stored)) {
        hero->LoadPlayerPosition();  // it says itself that the text is unreadable and leaves the player
        return;
    }
    const std::string why = Refusal(*city, stored);
    if (!why.empty()) {
        engine::Debug::LogWarning("City: the stored \"LastLocation\" is not restored (" + why +
                                  "); the player starts at the spawn point");
        return;
    }
    hero->LoadPlayerPosition();
}

}  // namespace content
