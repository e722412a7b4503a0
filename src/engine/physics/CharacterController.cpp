/*
 * Moves an upright capsule by sweeping it through the physics world. Move first pushes the capsule
 * out of overlaps, then runs an up, sideways, down sequence built on Sweep and Slide, may redo it
 * without the step, and writes the result to the transform and the collision object. The flags it
 * stores feed isGrounded, which the next Move and SimpleMove read to choose stepping, ground
 * snapping and gravity.
 */
#include "engine/physics/CharacterController.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

constexpr float kGap = 0.005f;  // distance kept from what the capsule touches (metres)
constexpr int kSlideIterations = 4;

// What the helpers share during one Move. Its references and pointers are borrowed, so a context
// must not outlive the call that built it. Sweeps use an identity rotation: the capsule stays
// upright however the transform is turned.
struct MoveContext {
    PhysicsWorld::Impl& impl;
    const btCapsuleShape& shape;
    const btCollisionObject* self;
    int layer;
    float cosSlope;

    PhysicsWorld::Impl::SweepHit Sweep(const btVector3& from, const btVector3& to) const {
        return impl.Sweep(shape, btTransform(btQuaternion::getIdentity(), from),
                          btTransform(btQuaternion::getIdentity(), to), self, layer);
    }
};

// Collide and slide along `motion`; steep surfaces (when flattenSteep) act as vertical walls. Returns the
// flags met (Sides for walls, Below/Above by the hit normal's vertical part).
CollisionFlags Slide(const MoveContext& ctx, btVector3& pos, btVector3 motion, bool flattenSteep) {
    CollisionFlags flags = CollisionFlags::None;
    const btVector3 original = motion;
    for (int i = 0; i < kSlideIterations; ++i) {
        float len = motion.length();
        if (len < 1e-6f) break;
        btVector3 dir = motion / len;
        // Sweeping kGap too far and subtracting it again stops the capsule short of the surface:
        // with len 1 and a hit at fraction 0.5, travel is 0.5 * 1.005 - 0.005 = 0.4975.
        auto hit = ctx.Sweep(pos, pos + dir * (len + kGap));
        if (!hit.hit) {
            pos += motion;
            break;
        }
        float travel = hit.fraction * (len + kGap) - kGap;
        // A surface already closer than the gap would give a negative travel and move the capsule
        // backwards.
        travel = std::clamp(travel, 0.0f, len);
        pos += dir * travel;
        btVector3 n = hit.normal;
        // The y of a unit normal is the cosine of the surface's tilt, so smaller means steeper.
        // Ceilings pass this test too, which is why the wall case below also asks for n.y() >
        // -0.05.
        bool steep = n.y() < ctx.cosSlope;
        if (n.y() > 0.05f && !steep) flags |= CollisionFlags::Below;
        if (n.y() < -0.05f) flags |= CollisionFlags::Above;
        if (steep && n.y() > -0.05f) {
            flags |= CollisionFlags::Sides;
            if (flattenSteep) {
                btVector3 flat(n.x(), 0.0f, n.z());
                if (flat.length2() > 1e-8f) n = flat.normalized();
            }
        }
        btVector3 rest = dir * (len - travel);
        // Removes the part of the remaining motion that points into the surface; the next pass
        // sweeps what runs along it.
        motion = rest - n * rest.dot(n);
        if (motion.dot(original) <= 0.0f) break;  // never slide back against the wish
    }
    return flags;
}

// Ray straight down from `from` (blocking colliders only); the ground normal's vertical part, or 1 when
// nothing is hit within `reach`.
float GroundSlopeBelow(const MoveContext& ctx, const btVector3& from, float reach) {
    struct Cb : btCollisionWorld::ClosestRayResultCallback {
        Cb(const btVector3& a, const btVector3& b, const MoveContext& c)
            : ClosestRayResultCallback(a, b), ctx(c) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (obj == ctx.self || !obj->hasContactResponse()) return false;
            return !Physics::GetIgnoreLayerCollision(ctx.layer, ctx.impl.LayerOf(obj));
        }
        const MoveContext& ctx;
    };
    btVector3 to = from - btVector3(0, reach, 0);
    Cb cb(from, to, ctx);
    ctx.impl.RayTest(from, to, cb);
    // A miss counts as flat ground, so the caller keeps its step.
    return cb.hasHit() ? cb.m_hitNormalWorld.normalized().y() : 1.0f;
}

// Pushes the capsule out of anything it starts inside.
void Depenetrate(const MoveContext& ctx, btVector3& pos) {
    struct Cb : btCollisionWorld::ContactResultCallback {
        Cb(const btCollisionObject* probe, const MoveContext& c) : probe_(probe), ctx(c) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (obj == probe_ || obj == ctx.self || !obj->hasContactResponse()) return false;
            return !Physics::GetIgnoreLayerCollision(ctx.layer, ctx.impl.LayerOf(obj));
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            float d = cp.getDistance();
            if (d >= 0.0f) return 0;
            // The normal on B points from B towards A; push the probe away from the other party.
            btVector3 n = w0->getCollisionObject() == probe_ ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
            // Only the deepest contact decides the push; the loop below tests again for the
            // others. An overlap of 0.02 gives a push of 0.025, which leaves the gap free.
            if (-d > deepest) {
                deepest = -d;
                push = n * (-d + kGap);
            }
            return 0;
        }
        const btCollisionObject* probe_;
        const MoveContext& ctx;
        float deepest = 0.0f;
        btVector3 push{0, 0, 0};
    };
    // Leaving one object can press the capsule into another, so the test repeats from the new
    // position, at most four times.
    for (int i = 0; i < 4; ++i) {
        btCollisionObject probe;
        probe.setCollisionShape(const_cast<btCapsuleShape*>(&ctx.shape));
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), pos));
        probe.setUserIndex(static_cast<int>(ObjectKind::Character));
        Cb cb(&probe, ctx);
        ctx.impl.world->contactTest(&probe, cb);
        if (cb.deepest <= 0.0f) break;
        pos += cb.push;
    }
}

}  // namespace

CollisionFlags CharacterController::Move(const Vector3& delta) {
    if (!isActiveAndEnabled() || !world()) return CollisionFlags::None;
    PhysicsWorld::Impl& impl = world()->impl();
    impl.Flush();
    auto* rec = static_cast<ColliderRecord*>(record());
    if (!rec || !rec->object) return CollisionFlags::None;
    if (delta.magnitude() < minMoveDistance_) return collisionFlags_;

    Transform& t = transform();
    Vector3 s = t.lossyScale();
    float rad = std::max(0.01f, radius_ * std::max(std::fabs(s.x), std::fabs(s.z)));
    // Height is raised to at least two radii so the cylinder part cannot go negative: at unit
    // scale, radius 0.5 and height 0.6 give h = 1 and a cylinder length of 0.
    float h = std::max(height_ * std::fabs(s.y), 2.0f * rad);
    Vector3 offset = t.rotation() * Vector3::Scale(s, center_);
    btCapsuleShape shape(rad, h - 2.0f * rad);
    // The small reduction lets a slope exactly at the limit pass as walkable: 45 degrees gives
    // about 0.7070 instead of 0.7071.
    MoveContext ctx{impl, shape, rec->object.get(), gameObject().layer,
                    std::cos(std::clamp(slopeLimit_, 0.0f, 90.0f) * 0.0174532925f) - 1e-4f};

    const btVector3 start = ToBt(t.position() + offset);
    btVector3 begin = start;
    Depenetrate(ctx, begin);
    // Read before the flags are replaced at the end, so this is the result of the previous move.
    const bool wasGrounded = isGrounded();
    const btVector3 horizontal(delta.x, 0.0f, delta.z);
    const float vertical = delta.y;
    const bool sideways = horizontal.length2() > 1e-12f;

    // Runs the three passes from begin with its own flags, so a second call with another step
    // fully replaces the first result.
    auto attempt = [&](float step, btVector3& pos) {
        CollisionFlags flags = CollisionFlags::None;
        pos = begin;
        // 1. up: the step height and any upward part of the move.
        float up = step + std::max(vertical, 0.0f);
        float climbed = 0.0f;
        if (up > 0.0f) {
            auto hit = ctx.Sweep(pos, pos + btVector3(0, up + kGap, 0));
            climbed = hit.hit ? std::clamp(hit.fraction * (up + kGap) - kGap, 0.0f, up) : up;
            // A ceiling that merely cuts the step short sets no flag; only a blocked upward move
            // does.
            if (hit.hit && vertical > 0.0f && climbed < step + vertical) flags |= CollisionFlags::Above;
            pos.setY(pos.y() + climbed);
        }
        // Only the height really gained is given back: a step of 0.3 under a ceiling that allows
        // 0.1 comes down by 0.1.
        float stepUsed = std::min(step, climbed);
        // 2. sideways.
        if (sideways) flags |= Slide(ctx, pos, horizontal, true) & CollisionFlags::Sides;
        // 3. down: back by the step, any downward part, and (from the ground) up to a step more.
        float down = stepUsed + std::max(-vertical, 0.0f);
        float snap = (wasGrounded && vertical <= 0.0f) ? stepOffset_ : 0.0f;
        // skinWidth_ widens only the search. A surface found beyond down + snap can still set
        // Below, but the capsule is not pulled onto it.
        float probe = down + snap + skinWidth_;
        auto hit = ctx.Sweep(pos, pos - btVector3(0, probe + kGap, 0));
        if (hit.hit) {
            float dist = std::max(0.0f, hit.fraction * (probe + kGap) - kGap);
            bool steep = hit.normal.y() < ctx.cosSlope;
            // A steep contact no higher than a step above the feet is the edge of a step: stand on it (the
            // steep-ground check below refuses real slopes).
            float feet = begin.y() - h * 0.5f;
            if (steep && hit.point.y() - feet <= stepOffset_ + kGap) steep = false;
            if (dist <= down + snap) {
                pos.setY(pos.y() - dist);
                if (steep) {
                    // Slide down the steep face with what is left of the downward motion.
                    btVector3 rest(0, -(down - std::min(dist, down)), 0);
                    // The normal stays unflattened here: against a vertical wall the motion would
                    // remain straight down instead of following the face. With down 0.3 and dist
                    // 0.1, 0.2 is left to slide.
                    flags |= Slide(ctx, pos, rest, false) & (CollisionFlags::Below | CollisionFlags::Sides);
                }
            } else {
                pos.setY(pos.y() - down);
            }
            if (hit.normal.y() > 0.05f) flags |= CollisionFlags::Below;
        } else {
            pos.setY(pos.y() - down);
        }
        return flags;
    };

    btVector3 pos;
    // Stepping needs sideways motion, ground contact from the last move and no upward part, so
    // airborne moves do not climb ledges.
    float step = sideways && wasGrounded && vertical <= 0.0f ? std::max(0.0f, stepOffset_) : 0.0f;
    CollisionFlags flags = attempt(step, pos);
    if (step > 0.0f && pos.y() > begin.y() + 1e-4f) {
        // Rose on a step: refuse it when the ground under the capsule is steeper than the limit.
        float ny = GroundSlopeBelow(ctx, pos, h * 0.5f + stepOffset_ + skinWidth_ + kGap);
        if (ny < ctx.cosSlope) flags = attempt(0.0f, pos);
    }

    // Measured from start, not begin, so the transform also receives the push out of overlaps.
    Vector3 moved = FromBt(pos - start);
    t.SetPosition(t.position() + moved);
    // Moves the collision object and refreshes its bounds at once, so later queries in the Bullet
    // world find the capsule at its new place.
    rec->object->setWorldTransform(btTransform(btQuaternion::getIdentity(), pos));
    impl.world->updateSingleAabb(rec->object.get());
    rec->dirty = false;
    float dt = Time::deltaTime;
    velocity_ = dt > 0.0f ? moved / dt : Vector3::zero();
    collisionFlags_ = flags;
    return flags;
}

bool CharacterController::SimpleMove(const Vector3& speed) {
    float dt = Time::deltaTime;
    Vector3 g = Physics::gravity();
    if (isGrounded())
        simpleMoveFallSpeed_ = 0.0f;
    else
        simpleMoveFallSpeed_ += g.magnitude() * dt;
    Vector3 motion(speed.x * dt, -simpleMoveFallSpeed_ * dt, speed.z * dt);
    // On the ground a fixed downward push replaces gravity so that Move keeps finding the floor: a
    // step offset of 0.3 gives 0.15 m, and the minimum is 0.005 m.
    if (isGrounded()) motion.y = -std::max(stepOffset_, 0.01f) * 0.5f;
    Move(motion);
    return isGrounded();
}

void CharacterController::SetCenter(const Vector3& value) {
    center_ = value;
    MarkShapeChanged();
}
void CharacterController::SetHeight(float value) {
    height_ = std::fabs(value);
    MarkShapeChanged();
}
void CharacterController::SetRadius(float value) {
    radius_ = std::fabs(value);
    MarkShapeChanged();
}
void CharacterController::SetStepOffset(float value) {
    // Not part of shapeInfo, so no shape change is marked; the next Move reads the new value.
    stepOffset_ = std::max(0.0f, value);
}
void CharacterController::SetSlopeLimit(float degrees) {
    slopeLimit_ = std::clamp(degrees, 0.0f, 90.0f);
}
void CharacterController::SetSkinWidth(float value) {
    skinWidth_ = std::max(0.0001f, value);
}

Collider::ShapeInfo CharacterController::shapeInfo() const {
    ShapeInfo i;
    i.kind = ShapeInfo::Kind::Capsule;
    i.center = center_;
    i.radius = radius_;
    i.height = height_;
    // The Y axis, matching the upright btCapsuleShape that Move sweeps.
    i.direction = 1;
    return i;
}

}  // namespace engine
