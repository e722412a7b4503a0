// RadarHud: the radar panel, its cameras and the navigation components.

#include "gameplay/hud/RadarHud.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/hud/DayNightManager.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/hud/HudWidgets.h"
#include "gameplay/hud/MapAndRadarManager.h"
#include "gameplay/hud/MapObjectiveMarker.h"
#include "gameplay/hud/Minimap.h"
#include "gameplay/hud/RadarSystem.h"
#include "gameplay/hud/TargetPointer.h"
#include "gameplay/hud/WeatherManager.h"

namespace MetroSandbox {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using W = HudWidgets;

namespace {

// Returns the image so that creating, filling and choosing the sprite fit in one expression.
engine::Image* Sprite(engine::Image* image, const std::string& sprite) {
    image->sprite = sprite;
    return image;
}

const Vector2 kCentre(0.5f, 0.5f), kTopRight(1, 1), kBottomLeft(0, 0), kBottomRight(1, 0);

// The function runs for each icon made from the prefab. RadarSystem then scales the icon by
// kIconScale and the panel by kDiscScale, so 7 units end up as 7 x 1.5 x 2 = 21 on the canvas.
engine::Prefab IconPrefab() {
    return engine::Prefab("RadarPoint", [](GameObject& root) {
        auto* rect = root.AddComponent<engine::RectTransform>();
        rect->SetSizeDelta({7.0f, 7.0f});
        root.AddComponent<engine::Image>()->raycastTarget = false;
    });
}

}  // namespace

// ReachOf is proportional to its argument, so dividing by the reach of a distance of 1 inverts it:
// 50 / 0.458 gives a RadarDistance of about 109.1.
float RadarHud::RadarDistanceFor(float reach) {
    return reach / RadarSystem::ReachOf(1.0f);
}

RadarHudParts RadarHud::Build(engine::Scene& scene, GameObject& canvasObject, GameObject& managers,
                              MapAndRadarManager* map) {
    RadarHudParts parts;
    engine::Transform* layer = canvasObject.transform().Find("PlayLayer");
    // A canvas without a PlayLayer serves as the layer itself.
    GameObject& play = layer ? layer->gameObject() : canvasObject;
    const auto* hud = canvasObject.GetComponent<GameCanvas_Controller>();
    // The HUD's top area is preferred; without a controller or a top area the panel goes on the
    // play layer.
    GameObject& topRow = hud && hud->topArea ? *hud->topArea : play;

    // The disc: kDiscUnits across, drawn at kDiscScale.
    GameObject* panel = W::Rect(topRow, "Panel_Radar", kTopRight, {-16, -164}, {kDiscUnits, kDiscUnits});
    // The scale applies to the children too, so sizes and positions below are in units of the
    // 100-unit disc, not of the canvas.
    panel->transform().SetLocalScale({kDiscScale, kDiscScale, 1.0f});
    auto* background = Sprite(
        W::Fill(*W::Stretch(*panel, "Background"), Color(0.06f, 0.08f, 0.10f, 0.8f), false), "shape/circle");
    Sprite(W::Fill(*W::Stretch(*panel, "View", 1.0f), Color(1, 1, 1, 0.92f), false),
           std::string("camera-round/") + kMinimapTexture);
    Sprite(W::Fill(*W::Stretch(*panel, "Ring"), Color(0.96f, 0.72f, 0.16f, 0.9f), false), "shape/ring");
    GameObject* cone = W::Rect(*panel, "PlayerView", kCentre, {0, 0}, {44, 44});
    Sprite(W::Fill(*cone, Color(1.0f, 1.0f, 1.0f, 0.22f), false), "shape/cone");
    // Of no size and at the disc's centre, so an icon at local (0, 0) lies on the actor's spot.
    GameObject* root = W::Rect(*panel, "Root", kCentre, {0, 0}, {0, 0});
    Sprite(W::Fill(*W::Rect(*panel, "You", kCentre, {0, 0}, {9, 11}), Color(1, 1, 1, 1), false),
           "shape/arrow-up");

    // The radar and the minimap camera it is drawn over.
    GameObject* radarCameraObject = scene.CreateGameObject("RadarCamera");
    auto* radarCamera = radarCameraObject->AddComponent<engine::Camera>();
    radarCamera->orthographic = true;
    // Projection needs only its transform, viewport and orthographic size, which RadarSystem sets.
    radarCamera->SetEnabled(false);  // it only projects

    auto* radar = managers.AddComponent<RadarSystem>();
    radar->RadarCamera = radarCamera;
    radar->Background = background;
    radar->PlayerView = &cone->transform();
    radar->Root = &root->transform();
    radar->RadarPoint = IconPrefab();
    // Must come after RadarCamera is assigned, because SetReach also sets that camera's
    // orthographic size; called earlier, it would change RadarDistance alone.
    radar->SetReach(kStartReach);
    parts.radar = radar;

    GameObject* minimapObject = scene.CreateGameObject("MinimapCamera");
    // Only the height lasts: Minimap replaces x, z and the heading as soon as there is an actor.
    minimapObject->transform().SetPositionAndRotation({0.0f, kMinimapHeight, 0.0f},
                                                      engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
    auto* minimapCamera = minimapObject->AddComponent<engine::Camera>();
    minimapCamera->orthographic = true;
    // The same reach as the radar's, so both start at one scale: 100 metres across a disc of 100
    // units, or one unit per metre.
    minimapCamera->orthographicSize = kStartReach;
    minimapCamera->nearClipPlane = 1.0f;
    // From a height of 150 the view reaches down to 100 metres below zero.
    minimapCamera->farClipPlane = kMinimapHeight + 100.0f;
    minimapCamera->clearFlags = engine::CameraClearFlags::SolidColor;
    minimapCamera->backgroundColor = Color(0.16f, 0.22f, 0.16f, 1.0f);
    minimapCamera->targetTexture = kMinimapTexture;
    // Width and height must stay equal: the orthographic size is half the height of the view, and
    // only a square picture reaches equally far sideways, as the round disc expects.
    minimapCamera->targetTextureWidth = kMinimapPixels;
    minimapCamera->targetTextureHeight = kMinimapPixels;
    minimapCamera->depth = -10.0f;
    auto* minimap = managers.AddComponent<Minimap>();
    minimap->topDownCamera = minimapCamera;
    // Without this link the zoom buttons would rescale the picture and leave the icons at the old
    // scale.
    minimap->radar = radar;

    // Zoom, at the disc's lower corners.
    engine::Ref<Minimap> zoom(minimap);
    // Both buttons hold a Ref and test it on each click, so a click after the Minimap has gone
    // does nothing.
    W::TextButton(*panel, "Button_ZoomOut", kBottomLeft, {-4, -4}, {18, 18}, "-", 12, W::kButton, [zoom] {
        if (Minimap* m = zoom.get()) m->Click_ZoomOut();
    });
    W::TextButton(*panel, "Button_ZoomIn", kBottomRight, {4, -4}, {18, 18}, "+", 12, W::kButton, [zoom] {
        if (Minimap* m = zoom.get()) m->Click_ZoomIn();
    });

    auto* pointer = managers.AddComponent<TargetPointer>();
    pointer->distanceAbove = 4.0f;  // above the beacons' bases, not 20 m up in the sky
    pointer->size = 34.0f;
    // Starts switched off and is handed back in the parts, so that the caller can enable it.
    pointer->SetEnabled(false);
    parts.pointer = pointer;

    // The current objective on the world map.
    if (map && map->Panel_Map) {
        GameObject* marker = W::Rect(*map->Panel_Map, "ObjectiveMarker", kCentre, {0, 0}, {34, 34}, false);
        Sprite(W::Fill(*marker, Color(1.0f, 0.8f, 0.15f, 1.0f), false), "shape/star");
        W::Label(*W::Rect(*marker, "Label", {0.5f, 0.0f}, {0, -26}, {160, 24}), "OBJECTIVE", 18,
                 engine::TextAnchor::MiddleCenter, true, Color(1.0f, 0.8f, 0.15f, 1.0f));
        // The component sits on the panel itself because it measures its own RectTransform for the
        // edges, and the marker is a child of that panel because it is placed in local
        // coordinates.
        map->Panel_Map->AddComponent<MapObjectiveMarker>()->marker =
            marker->GetComponent<engine::RectTransform>();
    }

    managers.AddComponent<DayNightManager>();
    managers.AddComponent<WeatherManager>();
    // MapAndRadarManager::Start applies ShowRadarOnUI to this panel and skips an empty reference,
    // so Build has to run before that Start for the setting to take effect.
    if (map) map->Panel_Radar = panel;
    parts.panel = panel;
    return parts;
}

}  // namespace MetroSandbox
