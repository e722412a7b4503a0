#pragma once
// RadarSystem: the round radar in a corner of the HUD. One per scene, published as `Instance` on creation
// (cleared when it goes). Main thread only.
//
// It shows an icon for every registered object around MapAndRadarManager's Actor, turned so that the actor's
// heading is up, with the view cone of the actor's camera in its centre. Each physics step (while there is
// an Actor) it points RadarCamera straight down with the actor's yaw, sets its viewport to 200 x 200 pixels
// in the lower-left corner, turns PlayerView by the camera's yaw against the actor's, and for each
// registered object moves RadarCamera `RadarDistance` above the object's own altitude over the actor: an
// object whose distance from the camera is 1.1 x RadarDistance or more (horizontally about 0.458 x
// RadarDistance) is hidden, a nearer one is projected to screen pixels (sx, sy) and its icon placed at
// ((sx - w) / 2, (sy - w) / 2) under Root, w being the width of Background. An object straight above or
// below the actor therefore sits in the centre at any altitude. RadarCamera is only used to project: it is
// left disabled by the scene, so it draws nothing.
//
// Registered objects that are switched off are hidden too; destroyed ones are skipped, and the clean-up
// unregisters the first destroyed one it finds at most once a second (icons are hidden, not destroyed).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "gameplay/hud/RadarTargetType.h"
#include "gameplay/hud/TargetMap.h"

namespace engine {
class Camera;
class GameObject;
class Image;
class Transform;
}  // namespace engine

namespace MetroSandbox {

class RadarItem;

class RadarSystem : public engine::Component {
public:
    struct Registered {
        engine::Ref<engine::GameObject> object;
        const engine::GameObject* key = nullptr;  // the object it was registered as (never dereferenced)
        TargetMap map;
    };

    static engine::Ref<RadarSystem> Instance;

    engine::Ref<engine::Camera> RadarCamera;
    float RadarDistance = 200.0f;  // metres
    engine::Ref<engine::Image> Background;
    engine::Ref<engine::Transform> PlayerView;
    engine::Prefab RadarPoint;  // one icon: an object with a RectTransform and an Image
    engine::Ref<engine::Transform> Root;
    std::vector<Registered> TargetList;
    float lastTimeCheck = 0.0f;

    static constexpr float kViewportPixels = 200.0f;
    static constexpr float kIconScale = 1.5f;

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void Update() override;

    void AddTarget(RadarItem* item);
    void AddTarget(engine::GameObject* object, const RadarTargetType& type);
    void RemoveTarget(engine::GameObject* item);
    // Sets RadarDistance so that icons show up to `metres` from the actor, and RadarCamera's orthographic
    // size so that the disc's edge is that far (the minimap's zoom keeps the two in step).
    void SetReach(float metres);
    // How far from the actor an object still shows, for a RadarDistance.
    static float ReachOf(float radarDistance);
    // The entry of a live registered object, or nullptr.
    const Registered* Find(const engine::GameObject* object) const;
};

}  // namespace MetroSandbox
