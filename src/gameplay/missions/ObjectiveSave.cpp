/*
 * Keeps a two-integer record in the player preferences, where saving compares against a fresh load
 * and sets just what changed.
 */
#include "gameplay/missions/ObjectiveSave.h"

#include "engine/storage/PlayerPrefs.h"

namespace MetroSandbox {

ObjectiveSave ObjectiveSave::Load() {
    ObjectiveSave save;
    save.Objective = engine::PlayerPrefs::GetInt(kObjective, 0);
    save.CarMission = engine::PlayerPrefs::GetInt(kCarMission, 0);
    return save;
}

bool ObjectiveSave::Save() const {
    const ObjectiveSave stored = Load();
    // An absent key loads as 0 and would match a 0 held here, so HasKey makes the first save still
    // write it.
    if (!engine::PlayerPrefs::HasKey(kObjective) || stored.Objective != Objective)
        engine::PlayerPrefs::SetInt(kObjective, Objective);
    if (!engine::PlayerPrefs::HasKey(kCarMission) || stored.CarMission != CarMission)
        engine::PlayerPrefs::SetInt(kCarMission, CarMission);
    return engine::PlayerPrefs::Save();
}

}  // namespace MetroSandbox
