#pragma once
// TargetPointer: the icon drawn over the 3D view at the current objective's object. One per scene,
// published as `Instance` on creation; it draws only while enabled (the objectives enable and disable it,
// the HUD enables it again when play resumes) and while `PointedTarget` is set. Main thread only.
//
// It draws in the immediate-mode GUI pass (OnGUI), through the camera of MapAndRadarManager's ActorCamera,
// and not while the world map is shown. The pointed spot is `distanceAbove` metres from the target in the
// camera's plane, in the direction `hoverAngle` (270: straight up on screen). On screen, `onscreen` is drawn
// just above the spot, turned to point at it; off screen (or behind the camera), `offscreen` is drawn at
// the screen edge where the line from the screen's centre towards the spot leaves it, turned towards the
// spot. Both textures point along +x before they are turned.
//
// Where the spot cannot be placed (in the camera's plane, not a number, or exactly at the screen's centre
// while off screen) nothing is drawn that frame: no division by zero reaches the drawing.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace MetroSandbox {

class TargetPointer : public engine::Component {
public:
    static engine::Ref<TargetPointer> Instance;

    std::string onscreen = "shape/marker";
    std::string offscreen = "shape/arrow";
    float size = 30.0f;  // pixels
    engine::Ref<engine::GameObject> PointedTarget;
    bool hoverOnScreen = true;
    float distanceAbove = 20.0f;  // metres
    float hoverAngle = 270.0f;    // degrees
    // The textures are names without pixels (the front end draws "shape/..." names as shapes): the tint is
    // their colour.
    engine::Color tint{1.0f, 0.82f, 0.15f, 1.0f};

    // Where and how the pointer is drawn for one view.
    struct Placement {
        bool drawn = false;
        bool onScreen = false;
        engine::Rect rect;      // the icon's square, GUI space (pixels, origin top-left, y down)
        engine::Vector2 pivot;  // what the square turns about
        float angle = 0.0f;     // degrees, clockwise on screen
        engine::Vector2 point;  // the spot in GUI space (behind the camera: mirrored)
    };
    // The placement of the pointer at `target` seen by `camera` (its pixel size is the view); pure.
    Placement Place(const engine::Camera& camera, const engine::Vector3& target) const;
    // The point where a pointer for the GUI point (x, y) sits on the edge of a view of `width` x `height`
    // pixels, kept `halfSize` inside it.
    static engine::Vector2 EdgeProjection(float x, float y, int width, int height, float halfSize);

    void Awake() override;
    void OnDestroy() override;
    void OnGUI() override;
};

}  // namespace MetroSandbox
