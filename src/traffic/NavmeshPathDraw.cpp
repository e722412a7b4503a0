/*
 * Keeps a line renderer filled with the current path. Awake secures the renderer and its material
 * and draws once, then Update calls Draw at each interval. Draw snaps both ends, has the path
 * computed and hands the raised corners to the renderer.
 */
#include "traffic/NavmeshPathDraw.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/storage/Resources.h"

namespace {
// A missing resource and a malformed one end in the same warning, with `error` telling which it
// was. The result is never null.
std::shared_ptr<engine::Material> PathMaterial() {
    std::string error;
    if (auto text = engine::Resources::LoadText(NavmeshPathDraw::kMaterialResource)) {
        if (auto material = engine::Material::FromJson(*text, "path_mat", error)) return material;
    } else {
        error = "not found";
    }
    engine::Debug::LogWarning(std::string("NavmeshPathDraw: material resource \"") +
                              NavmeshPathDraw::kMaterialResource + "\": " + error +
                              "; drawing the path in plain blue");
    auto fallback = std::make_shared<engine::Material>("path_mat");
    fallback->SetColor(engine::Color(0.2f, 0.6f, 1.0f, 0.9f));
    return fallback;
}
}  // namespace

void NavmeshPathDraw::Awake() {
    engine::LineRenderer* line = GetComponent<engine::LineRenderer>();
    if (!line) {
        line = AddComponent<engine::LineRenderer>();
        // Only a renderer added here gets this width; one already on the object keeps its own.
        if (line) line->startWidth = line->endWidth = 0.8f;
    }
    lr = line;
    if (line) {
        line->useWorldSpace = true;
        if (!line->sharedMaterial()) line->SetSharedMaterial(PathMaterial());
    }
    path = engine::NavMeshPath();
    Draw();
}

void NavmeshPathDraw::Update() {
    if (!recalculatePath || stopped) return;
    time += engine::Time::deltaTime;
    if (time < recalculationTime) return;
    // Set to zero rather than reduced by the interval, so the overshoot is dropped: with 0.1 and
    // frames of 0.04 s it redraws every third frame, at 0.12 s.
    time = 0.0f;
    Draw();
}

// The ray starts at the point itself and goes down; when it hits nothing, the point keeps its own
// height.
engine::Vector3 NavmeshPathDraw::Snap(engine::Vector3 point) const {
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(point, engine::Vector3::down(), hit, engine::Physics::kInfinity,
                                 groundLayers, engine::QueryTriggerInteraction::Ignore))
        point.y = hit.point.y;
    return point;
}

void NavmeshPathDraw::Draw() {
    if (!startPoint || !destination) return;
    // A direct call to Draw thus also resumes the periodic redraws after Stop, but only when both
    // ends are set.
    stopped = false;
    const engine::Vector3 from = Snap(startPoint->position());
    const engine::Vector3 to = Snap(destination->position());
    engine::NavMesh::CalculatePath(from, to, engine::NavMesh::AllAreas, path);
    if (engine::LineRenderer* line = lr.get()) {
        // The corners are raised in a copy, so `path` keeps them as computed.
        std::vector<engine::Vector3> points = path.corners;
        for (auto& p : points) p.y += lineHeight;
        line->SetPositions(std::move(points));
    }
}

void NavmeshPathDraw::Stop() {
    stopped = true;
    if (engine::LineRenderer* line = lr.get()) line->SetPositionCount(0);
}
