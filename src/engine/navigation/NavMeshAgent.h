#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshAreas.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/ObstacleAvoidanceType.h"

namespace engine {

class NavMeshWorld;

// An agent that walks its object over the walkable mesh of its scene, steering around other agents and
// obstacles (a crowd simulation).
//
// Life on the mesh: when enabled (on an active object) the agent is placed on the mesh at the point nearest
// to its transform, within a few metres; the transform snaps there. If the scene has no mesh yet, it waits
// and is placed when one is built. If there is no mesh near it, it stays off the mesh (isOnNavMesh false)
// with one warning. Disabling it takes it off the mesh and drops its path.
//
// Movement happens once per frame, before Update, by the frame's scaled time: the agent accelerates by
// `acceleration` up to `speed` along its path, slows down at the end of it, stops within `stoppingDistance`
// of the destination, and turns its transform towards its motion at `angularSpeed` (`updateRotation`). With
// `updatePosition` the transform follows the agent (at `baseOffset` above the mesh); game code that moves the
// transform moves the agent there (keeping its destination). Without it only nextPosition() moves.
//
// Paths are computed over several frames while pathPending(): SetDestination asks for one, hasPath() turns
// true when the first part of it is known. A destination that cannot be reached gives a partial path to the
// reachable point nearest to it (pathStatus() PathPartial); an agent whose path becomes invalid (the mesh
// changed under it) plans a new one when `autoRepath`, and otherwise drops it.
//
// Commands (SetDestination, ResetPath, SetIsStopped, Warp, CalculatePath) on an agent that is disabled, or
// enabled but not on the mesh, do nothing and log one warning (once, until the agent is on the mesh again);
// Warp on an enabled agent off the mesh tries to place it at the new point. The readings (velocity,
// remainingDistance, ...) of such an agent are zero or false. Non-finite points are refused with a warning.
//
// Settings are plain fields read at each step. Main thread only.
class NavMeshAgent : public Component {
public:
    float speed = 3.5f;             // metres per second
    float angularSpeed = 120.0f;    // degrees per second
    float acceleration = 8.0f;      // metres per second squared
    float stoppingDistance = 0.0f;  // metres
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f;
    bool autoRepath = true;
    bool updatePosition = true;
    bool updateRotation = true;
    int areaMask = NavMeshAreas::AllAreas;
    ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::HighQualityObstacleAvoidance;

    // Asks for a path to `target` (moved onto the mesh first). False when the command is refused.
    bool SetDestination(const Vector3& target);
    // The destination asked for, moved onto the mesh (the agent's position when it has none).
    Vector3 destination() const;
    // Drops the path; the agent slows to a stop.
    void ResetPath();
    // Moves the agent to the mesh point nearest to `position` at once, dropping its path. False when there is
    // no mesh near the point (or the command is refused).
    bool Warp(const Vector3& position);
    // While stopped the agent keeps its path but does not move along it.
    bool isStopped() const { return isStopped_; }
    void SetIsStopped(bool value);
    // A path from the agent's position to `target` with the agent's area mask, without following it.
    bool CalculatePath(const Vector3& target, NavMeshPath& path);

    bool isOnNavMesh() const;
    bool hasPath() const;
    bool pathPending() const;
    NavMeshPathStatus pathStatus() const;
    // Distance along the path to the destination (metres): 0 without a path, infinity while the first path is
    // still being computed.
    float remainingDistance() const;
    Vector3 velocity() const;
    // The velocity the agent wants before avoidance and acceleration limits.
    Vector3 desiredVelocity() const;
    // The next corner of the path it is heading for (its position without a path).
    Vector3 steeringTarget() const;
    // Where the simulation has the agent (on the mesh, without baseOffset).
    Vector3 nextPosition() const;
    // The corners of the current path from the agent's position.
    NavMeshPath path() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMeshWorld;
    enum CommandBit : std::uint8_t {
        kSetDestination = 1,
        kResetPath = 2,
        kStop = 4,
        kWarp = 8,
        kCalculatePath = 16,
    };
    // False (with the one warning) when a command cannot be carried out now.
    bool CommandAllowed(CommandBit command, const char* commandName);

    NavMeshWorld* world_ = nullptr;  // registered with while enabled
    int crowdIndex_ = -1;            // slot in the world's crowd, -1 when off the mesh
    bool isStopped_ = false;
    bool hasDestination_ = false;
    bool awaitingPath_ = false;  // a destination was asked for and no path has come back yet
    Vector3 destination_ = Vector3::zero();
    unsigned int targetRef_ = 0;  // mesh polygon of the destination
    Vector3 lastWritten_ = Vector3::zero();
    Vector3 nextPositionCache_ = Vector3::zero();  // the simulated position after the last step
    bool wroteTransform_ = false;
    bool destinationOffMesh_ = false;  // the destination asked for lies away from the mesh
    std::uint8_t warned_ = 0;          // commands already warned about since the agent was last on the mesh
};

}  // namespace engine
