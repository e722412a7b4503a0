/*
 * Switches play between the radar and the full-screen map. A press of the map key in Update ends
 * in Click_Show_Map, which flips the state through Toggle and then has the HUD refresh its play
 * layer. No flag records that the map is open: mapShown() reads it from Panel_Map's own active
 * state, and Toggle decides its direction from the same answer.
 */
#include "gameplay/hud/MapAndRadarManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Cursor.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/player/GameManager.h"

namespace MetroSandbox {

engine::Ref<MapAndRadarManager> MapAndRadarManager::Instance;

namespace {
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

void MapAndRadarManager::Awake() {
    Instance = this;
}

void MapAndRadarManager::OnDestroy() {
    // A newer manager may already have replaced this one in Awake; the check keeps its entry.
    if (Instance.get() == this) Instance = nullptr;
}

void MapAndRadarManager::Start() {
    // Looked up once and only when unset, so a later change of main camera is not followed.
    if (!ActorCamera)
        if (engine::Camera* main = engine::Camera::main()) ActorCamera = &main->transform();
    SetShown(Panel_Radar, ShowRadarOnUI);
    SetShown(ButtonMap, ShowMapButtonOnUI);
}

bool MapAndRadarManager::mapShown() const {
    return Panel_Map && Panel_Map->activeSelf();
}

void MapAndRadarManager::Update() {
    GameManager* manager = GameManager::Instance.get();
    if (!manager || !manager->mapAction.WasPressedThisFrame()) return;
    const GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    if (hud && hud->panelUp()) return;
    Click_Show_Map();
}

void MapAndRadarManager::Click_Show_Map() {
    Toggle();
    // Refreshed after the toggle, so that mapShown() already gives the new state.
    if (GameCanvas_Controller* hud = GameCanvas_Controller::instance.get()) hud->RefreshPlayLayer();
}

void MapAndRadarManager::Toggle() {
    if (mapShown()) {
        SetShown(Panel_Map, false);
        SetShown(TopDownCameraForMap, false);
        if (ShowRadarOnUI) SetShown(Panel_Radar, true);
        if (GameManager::UsesKeyboardMouse()) {
            engine::Cursor::lockState = engine::CursorLockMode::Locked;
            engine::Cursor::visible = false;
        }
        return;
    }
    // The camera is placed before it is switched on, and only on opening: it does not follow the
    // actor while the map shows. With the actor at (10, 2, 30) and the default height of 120 it
    // stands at (10, 122, 30).
    if (TopDownCameraForMap) {
        engine::Transform& view = TopDownCameraForMap->transform();
        const engine::Vector3 at = Actor ? Actor->position() : engine::Vector3::zero();
        const float heading = ActorCamera ? ActorCamera->eulerAngles().y : 0.0f;
        view.SetPositionAndRotation(at + engine::Vector3(0.0f, mapCameraHeight, 0.0f),
                                    engine::Quaternion::Euler(90.0f, heading, 0.0f));
        if (auto* camera = TopDownCameraForMap->GetComponent<engine::Camera>()) {
            camera->orthographic = true;
            // Half the height: the default 45 shows 90 metres from top to bottom.
            camera->orthographicSize = mapViewHalfHeight;
        }
    }
    SetShown(Panel_Map, true);
    SetShown(TopDownCameraForMap, true);
    if (ShowRadarOnUI) SetShown(Panel_Radar, false);
    engine::Cursor::lockState = engine::CursorLockMode::Confined;
    engine::Cursor::visible = true;
}

}  // namespace MetroSandbox
