#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

class NavMeshWorld;

enum class NavMeshObstacleShape { Capsule = 0, Box = 1 };

// A moving or movable object that agents keep clear of, while it is enabled on an active object.
//
// Agents always steer around it (it takes part in their avoidance as one or more circles covering its
// footprint, moving with the object's transform). With `carving`, it also cuts a hole of its footprint
// (grown by the mesh's agent radius) into the walkable mesh, so that paths go around it: at once, or, with
// `carveOnlyStationary`, once it has stayed within `carvingMoveThreshold` metres for
// `carvingTimeToStationary` seconds; a carved obstacle that moves further than the threshold lifts its hole
// again until it rests. The shape is in the object's local units: a box of `size` or an upright capsule of
// `radius` and `height`, around `center`; the box turns with the object's yaw. Main thread only.
class NavMeshObstacle : public Component {
public:
    NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
    Vector3 center = Vector3::zero();
    Vector3 size = Vector3::one();
    float radius = 0.5f;
    float height = 2.0f;
    bool carving = false;
    bool carveOnlyStationary = true;
    float carvingMoveThreshold = 0.1f;
    float carvingTimeToStationary = 0.5f;

    // Velocity of the obstacle as measured over the last navigation step (metres per second).
    Vector3 velocity() const { return velocity_; }
    // Whether its hole is cut into the mesh now.
    bool isCarved() const { return carved_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMeshWorld;
    NavMeshWorld* world_ = nullptr;
    Vector3 velocity_ = Vector3::zero();
    bool carved_ = false;
};

}  // namespace engine
