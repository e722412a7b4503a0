/*
 * Goes through the city's radar entries, finds the built object each one names under the root and
 * gives it a RadarItem with the icon of its kind. The items must already stand in their groups
 * when Build runs; an entry whose object is not found is passed over without a message.
 */
#include "content/city/CityNavigationAids.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "gameplay/hud/RadarItem.h"

namespace content {

namespace {

// Searches the root's groups in child order, so the first group holding the id wins; null when
// none does.
engine::GameObject* FindItem(engine::GameObject& root, const std::string& id) {
    engine::Transform& r = root.transform();
    for (std::size_t i = 0; i < r.childCount(); ++i)
        if (engine::Transform* group = r.GetChild(i))
            if (engine::Transform* item = group->Find(id)) return &item->gameObject();
    return nullptr;
}

}  // namespace

MetroSandbox::RadarTargetType CityNavigationAids::IconOf(const std::string& kind) {
    using engine::Color;
    struct Row {
        const char* kind;
        const char* sprite;
        Color color;
    };
    static const Row kRows[] = {
        {"car", "shape/circle", Color(0.35f, 0.6f, 1.0f, 1.0f)},
        {"boat", "shape/diamond", Color(0.3f, 0.95f, 0.95f, 1.0f)},
        {"helicopter", "shape/diamond", Color(1.0f, 0.55f, 0.2f, 1.0f)},
        {"airplane", "shape/arrow-up", Color(0.95f, 0.95f, 0.95f, 1.0f)},
        {"garage", "shape/circle", Color(0.7f, 0.7f, 0.72f, 1.0f)},
        {"helipad", "shape/ring", Color(1.0f, 0.55f, 0.2f, 1.0f)},
    };
    // The result keeps the given kind as its name even when no row matches and the white circle is
    // used.
    for (const Row& row : kRows)
        if (kind == row.kind) return {kind, row.sprite, row.color};
    return {kind, "shape/circle", Color::white()};
}

void CityNavigationAids::Build(engine::GameObject& root, const CityData& city) {
    for (const CityRadarObject& r : city.radar) {
        engine::GameObject* item = FindItem(root, r.object);
        // A garage is its door's object; the other items are objects of their own.
        if (!item)
            for (const CityGarage& g : city.garages)
                if (g.id == r.object) item = FindItem(root, g.doorId);
        if (item) item->AddComponent<MetroSandbox::RadarItem>()->TargetType = IconOf(r.type);
    }
}

}  // namespace content
