#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionFlags.h"

namespace engine {

// A kinematic capsule moved only by Move (collide and slide). It is blocked by non-trigger colliders of the
// layers its own layer collides with, never pushed by physics, and raises trigger callbacks like a kinematic
// body. Rigid bodies bounce off it. A disabled controller (or one on an inactive object) neither moves nor
// blocks.
//
// Move(delta) in three passes:
//   1. up: by stepOffset when moving sideways from the ground (plus any upward part of delta),
//   2. sideways: the horizontal part of delta, sliding along what it hits (up to four planes); a surface
//      steeper than slopeLimit is treated as a wall (its normal is flattened, so it cannot be climbed),
//   3. down: back by the step height plus any downward part of delta (and, when grounded before the move,
//      by up to stepOffset more to follow stairs and slopes down); steep surfaces met on the way down are
//      slid along.
// A move that ended higher than it began on ground steeper than slopeLimit is redone without the step, so a
// steep slope cannot be climbed step by step. The capsule stays a small gap (5 mm) away from what it touches;
// skinWidth is how close a surface must be to count as touched for the Below flag and isGrounded.
class CharacterController : public Collider {
public:
    // Moves by `delta` (world metres); returns which sides touched something. Does nothing (None) while the
    // controller is not active and enabled. A move shorter than minMoveDistance is skipped: nothing moves and
    // the flags of the last move are returned.
    CollisionFlags Move(const Vector3& delta);
    // Moves at `speed` (m/s, horizontal part used) with gravity accumulated between calls; returns
    // isGrounded.
    bool SimpleMove(const Vector3& speed);

    bool isGrounded() const { return HasFlag(collisionFlags_, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return collisionFlags_; }
    // Displacement of the last Move divided by Time::deltaTime (zero when that was 0).
    const Vector3& velocity() const { return velocity_; }

    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& value);
    float height() const { return height_; }
    void SetHeight(float value);
    float radius() const { return radius_; }
    void SetRadius(float value);
    float stepOffset() const { return stepOffset_; }
    void SetStepOffset(float value);
    float slopeLimit() const { return slopeLimit_; }  // degrees
    void SetSlopeLimit(float degrees);
    float skinWidth() const { return skinWidth_; }
    void SetSkinWidth(float value);
    float minMoveDistance() const { return minMoveDistance_; }
    void SetMinMoveDistance(float value) { minMoveDistance_ = value < 0.0f ? 0.0f : value; }

    ShapeInfo shapeInfo() const override;

private:
    Vector3 center_;
    float height_ = 2.0f;
    float radius_ = 0.5f;
    float stepOffset_ = 0.3f;
    float slopeLimit_ = 45.0f;
    float skinWidth_ = 0.08f;
    float minMoveDistance_ = 0.001f;
    CollisionFlags collisionFlags_ = CollisionFlags::None;
    Vector3 velocity_;
    float simpleMoveFallSpeed_ = 0.0f;  // m/s downwards, accumulated by SimpleMove while airborne
};

}  // namespace engine
