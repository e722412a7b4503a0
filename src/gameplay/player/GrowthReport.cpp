/*
 * Counts meals per character index and joins them with the roster, the saved sizes and the live
 * bodies into one JSON array. ToJson walks HeroController::Characters by position, and that
 * position also picks the save entry and the meal count, so the three must keep the same order.
 */
#include "gameplay/player/GrowthReport.h"

#include <cmath>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Transform.h"
#include "frontend/PlayerSave.h"
#include "gameplay/player/HeroController.h"

namespace MetroSandbox {

namespace {

// Built on first call, so it is ready even for code that runs during static initialisation.
std::map<int, int>& Meals() {
    static std::map<int, int> meals;
    return meals;
}

const engine::ResetHooks::Registrar kReset("GrowthReport", &GrowthReport::Reset);

// JSON has no NaN or infinity, so those read null like a missing value. Rounding to three places
// in double turns 0.8f, about 0.80000001, into 0.8.
nlohmann::ordered_json Number(const std::optional<float>& value) {
    if (!value || !std::isfinite(*value)) return nullptr;
    return std::round(static_cast<double>(*value) * 1000.0) / 1000.0;
}

}  // namespace

void GrowthReport::RecordMeal(int characterIndex) {
    ++Meals()[characterIndex];
}

int GrowthReport::MealsOf(int characterIndex) {
    // find adds no entry for a character that has eaten nothing.
    auto it = Meals().find(characterIndex);
    return it == Meals().end() ? 0 : it->second;
}

void GrowthReport::Reset() {
    Meals().clear();
}

nlohmann::ordered_json GrowthReport::ToJson() {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    HeroController* hero = HeroController::instance.get();
    if (!hero) return out;
    const int selected = hero->SelectedCharacterIndex();
    const PlayerSave save = hero->LoadSave();
    for (std::size_t i = 0; i < hero->Characters.size(); ++i) {
        const Characters& c = hero->Characters[i];
        const PlayerSave::CharacterSave& stored = save.characters[i];
        nlohmann::ordered_json entry;
        entry["index"] = i;
        entry["name"] = c.Player ? c.Player->name : "";
        entry["selected"] = static_cast<int>(i) == selected;
        entry["defaultscale"] = Number(c.defaultscale);
        entry["maxScale"] = Number(c.maxScale);
        entry["storedScale"] = Number(stored.Scale);
        entry["storedCamDist"] = Number(stored.CamDist);
        entry["storedCamHeight"] = Number(stored.CamHeight);
        // x stands for all three axes, as HeroController scales bodies evenly.
        entry["scale"] = c.Player ? Number(c.Player->transform().localScale().x) : nullptr;
        entry["meatEaten"] = MealsOf(static_cast<int>(i));
        out.push_back(std::move(entry));
    }
    return out;
}

}  // namespace MetroSandbox
