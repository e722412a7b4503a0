/*
 * Gathers what happened to the player during a run and puts it into one JSON object. AfterFrame
 * compares the hero's state with that of the frame before and counts only the changes, so it has
 * to be called after each frame. ToJson adds totals that other parts of the game keep themselves.
 */
#include "app/GameplayReport.h"

#include <set>

#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "gameplay/combat/CombatStats.h"
#include "gameplay/combat/NpcReport.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/missions/ObjectiveManager.h"
#include "gameplay/missions/ObjectiveTimeline.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/player/ItemType.h"
#include "traffic/TrafficStats.h"

namespace app {

void GameplayReport::AfterFrame(double frameMicros) {
    frames_.Add(frameMicros);
    // Without a chain, the last total seen stays.
    if (MetroSandbox::ObjectiveManager* chain = MetroSandbox::ObjectiveManager::instance.get())
        objectivesTotal_ = static_cast<int>(chain->Objectives.size());
    MetroSandbox::HeroController* hero = MetroSandbox::HeroController::instance.get();
    if (!hero) return;
    const int id = hero->gameObject().GetInstanceID();
    // A different instance id means a new hero: the old one's death and vehicle must not carry
    // over.
    if (id != heroId_) {
        heroId_ = id;
        heroDead_ = false;
        vehicleId_ = 0;
    }
    const bool dead = hero->Health <= 0;
    // Counts the step from alive to dead; a hero lying dead for 60 frames is one death.
    if (dead && !heroDead_) ++deaths_;
    heroDead_ = dead;

    // The HUD's current player is the player's own object on foot and the vehicle while one is in use.
    MetroSandbox::GameCanvas_Controller* hud = MetroSandbox::GameCanvas_Controller::instance.get();
    engine::GameObject* current = hud ? hud->CurrentPlayer.get() : nullptr;
    // Either of the hero's two objects means on foot, as does a missing HUD.
    const bool inVehicle =
        current && current != &hero->gameObject() && current != hud->HeroControllerObj.get();
    const int vehicle = inVehicle ? current->GetInstanceID() : 0;
    // Staying in one vehicle counts once. Getting out sets the id to 0, so getting back into the
    // same one counts again.
    if (vehicle != 0 && vehicle != vehicleId_)
        NoteVehicle(std::string(MetroSandbox::ItemTypeName(hero->InteractedItemType)));
    vehicleId_ = vehicle;
}

void GameplayReport::NoteVehicle(const std::string& kind) {
    // A kind not seen before starts from 0.
    vehicles_[kind] = vehicles_.value(kind, 0) + 1;
}

nlohmann::ordered_json GameplayReport::ToJson(double gameTime) const {
    nlohmann::ordered_json out;
    // Each objective once, by its number in the chain: the chain starting over repeats them.
    std::set<int> started, done, claimed;
    for (const MetroSandbox::ObjectiveTimeline::Entry& e : MetroSandbox::ObjectiveTimeline::Entries()) {
        // An objective started twice is in the set once, so it adds 1 to the figure.
        if (e.event == "start") started.insert(e.level);
        if (e.event == "done") done.insert(e.level);
        if (e.event == "claim") claimed.insert(e.level);
    }
    out["objectives"] = {{"total", objectivesTotal_},
                         {"started", started.size()},
                         {"done", done.size()},
                         {"claimed", claimed.size()}};
    out["cash"] = engine::PlayerPrefs::GetInt("GameCash", 0);
    out["kills"] = MetroSandbox::CombatStats::Get().kills;
    out["deaths"] = deaths_;
    out["vehiclesUsed"] = vehicles_;
    out["ads"] = ads_.ToJson();
    // The traffic section is left out entirely when there is nothing to report.
    if (TrafficStats::Seen()) out["traffic"] = TrafficStats::Report(gameTime);
    out["crowd"] = MetroSandbox::NpcReport::Crowd();
    out["frameTimeUs"] = frames_.ToJson();
    return out;
}

}  // namespace app
