/*
 * Keeps the map's icon over the current objective. Each LateUpdate gathers the objective, its
 * object and the map camera, decides from them whether the icon shows, and then turns the camera's
 * viewport coordinates into a position in the panel.
 */
#include "gameplay/hud/MapObjectiveMarker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/hud/MapAndRadarManager.h"
#include "gameplay/missions/ObjectiveManager.h"

namespace MetroSandbox {

void MapObjectiveMarker::LateUpdate() {
    engine::RectTransform* icon = marker.get();
    if (!icon) return;
    const MapAndRadarManager* map = MapAndRadarManager::Instance.get();
    ObjectiveManager* objectives = ObjectiveManager::instance.get();
    const ObjectiveItem* current = objectives ? objectives->Objective_Current() : nullptr;
    const engine::GameObject* target = objectives ? objectives->CurrentObjectiveObject() : nullptr;
    const engine::Camera* view =
        map && map->TopDownCameraForMap ? map->TopDownCameraForMap->GetComponent<engine::Camera>() : nullptr;
    auto* panel = GetComponent<engine::RectTransform>();
    const bool show = view && panel && current && !current->isDone && target && target->activeInHierarchy();
    if (icon->gameObject().activeSelf() != show) icon->gameObject().SetActive(show);
    if (!show) return;
    const engine::Vector3 v = view->WorldToViewportPoint(target->transform().position());
    // A position that is not finite cannot be clamped, so the icon keeps its last place.
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return;
    const engine::Rect r = panel->rect();
    // Capped at half the shorter side so that the lower bound cannot pass the upper one, which
    // std::clamp requires.
    const float margin = std::min(edgeMargin, std::min(r.width, r.height) * 0.5f);
    // On a panel 800 wide with xMin -400, v.x = 0.75 gives 200; v.x = 1.2 gives 560, held at 360
    // by a margin of 40.
    const float x = std::clamp(r.xMin() + v.x * r.width, r.xMin() + margin, r.xMax() - margin);
    const float y = std::clamp(r.yMin() + v.y * r.height, r.yMin() + margin, r.yMax() - margin);
    icon->transform().SetLocalPosition({x, y, 0.0f});
}

}  // namespace MetroSandbox
