/*
 * Keeps the minimap camera over the actor and passes each zoom on to the radar, so that picture
 * and icons share one scale.
 */
#include "gameplay/hud/Minimap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "gameplay/hud/MapAndRadarManager.h"
#include "gameplay/hud/RadarSystem.h"

namespace MetroSandbox {

void Minimap::LateUpdate() {
    const MapAndRadarManager* map = MapAndRadarManager::Instance.get();
    const engine::Transform* actor = map ? map->Actor.get() : nullptr;
    engine::Camera* camera = topDownCamera.get();
    if (!actor || !camera) return;
    engine::Transform& view = camera->transform();
    const engine::Vector3 at = actor->position();
    // The camera keeps its own y, so the height it was created with stays and the actor's altitude
    // does not matter.
    view.SetPositionAndRotation({at.x, view.position().y, at.z},
                                engine::Quaternion::Euler(90.0f, actor->eulerAngles().y, 0.0f));
}

void Minimap::Click_ZoomIn() {
    engine::Camera* camera = topDownCamera.get();
    if (!camera) return;
    // The limit is tested before the step, so the size stops exactly at 30 only when it starts a
    // multiple of 5 away: 35 goes to 30, but 32 would go to 27.
    if (camera->orthographicSize > kMinSize) camera->orthographicSize -= kZoomStep;
    if (RadarSystem* r = radar.get()) r->SetReach(camera->orthographicSize);
}

void Minimap::Click_ZoomOut() {
    engine::Camera* camera = topDownCamera.get();
    if (!camera) return;
    if (camera->orthographicSize < kMaxSize) camera->orthographicSize += kZoomStep;
    if (RadarSystem* r = radar.get()) r->SetReach(camera->orthographicSize);
}

}  // namespace MetroSandbox
