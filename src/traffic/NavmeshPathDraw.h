#pragma once
// NavmeshPathDraw: the line that shows the player the walkable path to the current objective. Every
// `recalculationTime` seconds (while `recalculatePath` and not stopped) it snaps both ends to the ground
// below them (`groundLayers`), computes a path over the walkable mesh and puts the path's corners into its
// line renderer, in world space, `lineHeight` above the ground so that the road does not hide it. The player
// and vehicle code keep `startPoint` on whatever the player currently is; the objectives set `destination`.
// Without both ends it draws nothing and keeps its last line. Stop() empties the line until the next Draw().
//
// On creation it takes the line renderer on its object (adding one when there is none) and, when the renderer
// has no material, the material resource "material/path_mat" (a plain blue one when that is missing or
// malformed, with a warning). Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"

namespace engine {
class LineRenderer;
}

class NavmeshPathDraw : public engine::Component {
public:
    static constexpr const char* kMaterialResource = "material/path_mat";

    engine::Ref<engine::Transform> startPoint;
    engine::Ref<engine::Transform> destination;
    bool recalculatePath = true;
    float recalculationTime = 0.1f;  // seconds between redraws
    engine::LayerMask groundLayers = engine::Physics::DefaultRaycastLayers;
    engine::NavMeshPath path;  // the last path computed
    engine::Ref<engine::LineRenderer> lr;
    float time = 0.0f;  // since the last redraw
    bool stopped = false;
    float lineHeight = 0.3f;  // metres above the path

    void Awake() override;
    void Update() override;

    void Draw();
    void Stop();

private:
    engine::Vector3 Snap(engine::Vector3 point) const;
};
