// PhysicsWorld's ray, sweep and overlap queries, and the debug outlines.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsDispatcher.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Answers ray, sphere cast and overlap queries against the Bullet world, sweeps shapes for
// movement, and draws debug outlines. The public queries reject unusable input, call Flush, then
// run a Bullet test with a callback struct that filters objects through QueryAccepts and maps hits
// back to collider records with ColliderOf. Rays go through RayTest and FastRay, which computes
// box hits itself and hands other shapes to Bullet. Hits are held as fractions of the path, and
// multiplying by the clamped reach gives the distance. Impl's RayTest, Contains and Sweep do not
// flush, so their callers must have done so.
constexpr float kFarAway = 1e5f;  // an "infinite" query reaches this far (metres)

// An explicit Collide wins over the global setting, which is consulted for UseGlobal only; any
// other value leaves triggers out.
bool HitTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers());
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float Reach(float maxDistance) {
    // Written as a negation so that NaN, which fails every comparison, also gives 0. Callers take
    // 0 as "no query"; infinity becomes kFarAway on the next line.
    if (!(maxDistance > 0.0f)) return 0.0f;
    return std::min(maxDistance, kFarAway);
}

// Collects every ray hit (one per collider, nearest kept) or, in closest mode, the nearest; skips colliders
// that contain the origin.
struct QueryRay : btCollisionWorld::RayResultCallback {
    QueryRay(const PhysicsWorld::Impl& impl, const btVector3& from, const btVector3& to, int mask,
             bool triggers, bool all)
        : impl_(impl), from_(from), to_(to), mask_(mask), triggers_(triggers), all_(all) {
        // Mesh triangles hit from behind are ignored, which is what lets Contains answer false for
        // meshes.
        m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return impl_.QueryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask_,
                                  triggers_);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Bullet uses m_triangleIndex for two things: the child of a compound, or the triangle of
        // a mesh. It is read as a child first and reinterpreted below.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        int triangle = -1;
        // Only a compound Body has children to look up. Index 7 on such a body means child 7 and
        // no triangle; on a static mesh it means triangle 7 and child -1.
        if (r.m_collisionObject->getUserIndex() != static_cast<int>(ObjectKind::Body) ||
            !r.m_collisionObject->getCollisionShape()->isCompound()) {
            triangle = child;
            child = -1;
        }
        ColliderRecord* rec = impl_.ColliderOf(r.m_collisionObject, child);
        // Returning the current closest fraction unchanged drops this hit without shortening the
        // ray.
        if (!rec) return m_closestHitFraction;
        if (!all_ && r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        // A ray that starts inside a collider does not report it, in either mode.
        if (impl_.Contains(*rec, from_)) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // The triangle index is passed on for mesh colliders only; other kinds report -1.
        Hit h{rec, r.m_hitFraction, normal.normalized(),
              rec->info.kind == Collider::ShapeInfo::Kind::Mesh ? triangle : -1};
        // m_closestHitFraction is left alone in this mode, so farther colliders are not cut off. A
        // collider hit several times, such as a mesh crossed twice, keeps its nearest hit.
        if (all_) {
            auto it = std::find_if(hits.begin(), hits.end(), [&](const Hit& x) { return x.rec == rec; });
            if (it == hits.end())
                hits.push_back(h);
            else if (h.fraction < it->fraction)
                *it = h;
            return m_closestHitFraction;  // keep looking
        }
        // Closest mode holds at most one hit. Lowering m_closestHitFraction makes later, farther
        // candidates fail early, here and in FastRay::TestBox.
        hits.assign(1, h);
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        return r.m_hitFraction;
    }
    // The fraction runs from 0 at the ray's start to 1 at its end; the normal is a unit vector in
    // world space.
    struct Hit {
        ColliderRecord* rec;
        float fraction;
        btVector3 normal;
        int triangle;
    };
    std::vector<Hit> hits;
    const PhysicsWorld::Impl& impl_;
    btVector3 from_, to_;
    int mask_;
    bool triggers_;
    bool all_;
};

// Keeps the nearest collider that a swept shape meets, with its contact point and normal.
// SphereCast reads these fields after the sweep, and a null hit means nothing was met.
struct QuerySweep : btCollisionWorld::ConvexResultCallback {
    QuerySweep(const PhysicsWorld::Impl& impl, int mask, bool triggers)
        : impl_(impl), mask_(mask), triggers_(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return impl_.QueryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask_,
                                  triggers_);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // A shape touching at the very start is one the sphere already overlaps: not reported.
        if (r.m_hitFraction <= 1e-6f) return m_closestHitFraction;
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        // On anything but a compound the index is a triangle or absent, so it must not be used as
        // a child number.
        if (!r.m_hitCollisionObject->getCollisionShape()->isCompound()) child = -1;
        ColliderRecord* rec = impl_.ColliderOf(r.m_hitCollisionObject, child);
        if (!rec) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Despite its name, Bullet fills m_hitPointLocal with a world-space point in convex
        // sweeps, so it needs no transform.
        point = r.m_hitPointLocal;
        hit = rec;
        object = r.m_hitCollisionObject;
        return r.m_hitFraction;
    }
    const PhysicsWorld::Impl& impl_;
    int mask_;
    bool triggers_;
    ColliderRecord* hit = nullptr;
    const btCollisionObject* object = nullptr;
    btVector3 normal{0, 1, 0};
    btVector3 point{0, 0, 0};
};

// Gathers the colliders that touch or penetrate a probe object, each listed once however many
// contact points Bullet reports for it.
struct QueryOverlap : btCollisionWorld::ContactResultCallback {
    QueryOverlap(const PhysicsWorld::Impl& impl, const btCollisionObject* probe, int mask, bool triggers)
        : impl_(impl), probe_(probe), mask_(mask), triggers_(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return obj != probe_ && impl_.QueryAccepts(obj, mask_, triggers_);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet may also report points for shapes that are close but apart; a positive distance
        // is a gap, so they do not count as overlap.
        if (cp.getDistance() > 0.0f) return 0;
        // Bullet may pass the pair in either order, so the probe is looked for first and the other
        // side's object and child index are used.
        bool probeFirst = w0->getCollisionObject() == probe_;
        const btCollisionObject* obj = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        int child = probeFirst ? index1 : index0;
        if (!obj->getCollisionShape()->isCompound()) child = -1;
        ColliderRecord* rec = impl_.ColliderOf(obj, child);
        if (rec && std::find(found.begin(), found.end(), rec) == found.end()) found.push_back(rec);
        return 0;
    }
    const PhysicsWorld::Impl& impl_;
    const btCollisionObject* probe_;
    int mask_;
    bool triggers_;
    std::vector<ColliderRecord*> found;
};

// Where the segment `from` -> `from + delta` (fraction 0..1) enters the box of half extents `h` centred on
// the origin, in the box's frame; false when it misses, or starts inside. `axis` and `sign` name the face.
bool SegmentEntersBox(const btVector3& from, const btVector3& delta, const btVector3& h, float& fraction,
                      int& axis, float& sign) {
    // Slab test: the segment is inside the box while it is between both faces on all three axes.
    // From x = -5 with delta 10 and half extent 1, it is within the x slab from fraction 0.4 to
    // 0.6 and enters through the -x face.
    float enter = -1.0f, leave = 1.0f;
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float o = from[i], d = delta[i];
        // Parallel to this pair of faces: the segment is either between them all the way or never,
        // and dividing by d would blow up.
        if (std::fabs(d) < 1e-12f) {
            if (o < -h[i] || o > h[i]) return false;
            continue;
        }
        float t0 = (-h[i] - o) / d, t1 = (h[i] - o) / d;
        float s = -1.0f;  // entering through the -h face when moving up the axis
        // Moving down the axis, the +h face is met first: from 5 with delta -10 the values are 0.6
        // and 0.4, which are swapped, and the sign becomes +1.
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1.0f;
        }
        // The slab entered last decides both the entry point and the face that was hit.
        if (t0 > enter) {
            enter = t0;
            enterAxis = i;
            enterSign = s;
        }
        leave = std::min(leave, t1);
        // One slab is left before another is entered, so the segment misses. Because leave starts
        // at 1, a box beyond the end of the segment fails here too.
        if (enter > leave) return false;
    }
    if (enterAxis < 0 || enter < 0.0f || enter > 1.0f) return false;  // inside from the start, or beyond
    fraction = enter;
    axis = enterAxis;
    sign = enterSign;
    return true;
}

// The broadphase side of PhysicsWorld::Impl::RayTest: as Bullet's own single-ray callback, with the box
// shapes tested exactly.
struct FastRay : btBroadphaseRayCallback {
    // Sets up the ray data that Bullet's broadphase tree reads. The two points must differ, since
    // the direction between them is normalized; Raycast and RaycastAll ensure that by rejecting a
    // zero reach.
    FastRay(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
        : from_(from), to_(to), result_(result) {
        fromTransform_.setIdentity();
        fromTransform_.setOrigin(from);
        toTransform_.setIdentity();
        toTransform_.setOrigin(to);
        btVector3 direction = to - from;
        direction.normalize();
        // An axis the ray does not move along gets a huge inverse instead of a division by zero.
        // The signs tell the tree which side of a bounding box the ray meets first.
        m_rayDirectionInverse[0] = direction[0] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[0];
        m_rayDirectionInverse[1] = direction[1] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[1];
        m_rayDirectionInverse[2] = direction[2] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[2];
        m_signs[0] = m_rayDirectionInverse[0] < 0.0f;
        m_signs[1] = m_rayDirectionInverse[1] < 0.0f;
        m_signs[2] = m_rayDirectionInverse[2] < 0.0f;
        // The direction has unit length, so this is the length of the ray: 5 for an offset of
        // (3,4,0).
        m_lambda_max = direction.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // A hit at the very start cannot be beaten, so further objects need no test.
        if (result_.m_closestHitFraction == 0.0f) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result_.needsCollision(object->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = object->getCollisionShape();
        const btTransform& world = object->getWorldTransform();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            TestBox(object, static_cast<const btBoxShape&>(*shape), world, nullptr);
            return true;
        }
        if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
            const auto& compound = static_cast<const btCompoundShape&>(*shape);
            // The exact path is taken only if every child is a box; one other shape sends the
            // whole compound to Bullet's own test.
            bool boxes = true;
            for (int i = 0; i < compound.getNumChildShapes() && boxes; ++i)
                boxes = compound.getChildShape(i)->getShapeType() == BOX_SHAPE_PROXYTYPE;
            if (boxes) {
                for (int i = 0; i < compound.getNumChildShapes(); ++i) {
                    // Mimics what Bullet reports for compounds, with the child number in
                    // m_triangleIndex, because QueryRay::addSingleResult reads it from there.
                    btCollisionWorld::LocalShapeInfo info;
                    info.m_shapePart = -1;
                    info.m_triangleIndex = i;
                    TestBox(object, static_cast<const btBoxShape&>(*compound.getChildShape(i)),
                            world * compound.getChildTransform(i), &info);
                }
                return true;
            }
        }
        btCollisionWorld::rayTestSingle(fromTransform_, toTransform_, object, shape, world, result_);
        return true;
    }

    void TestBox(const btCollisionObject* object, const btBoxShape& box, const btTransform& world,
                 btCollisionWorld::LocalShapeInfo* info) {
        // The start is a point and takes the full inverse transform, while the delta is a
        // direction and is only rotated. Neither step scales, so the fraction found in box space
        // also holds in the world.
        const btVector3 localFrom = world.invXform(from_);
        const btVector3 localDelta = world.getBasis().transpose() * (to_ - from_);
        float fraction = 1.0f, sign = 1.0f;
        int axis = 0;
        // The extents with margin are the full size of the box, the same ones Contains uses.
        if (!SegmentEntersBox(localFrom, localDelta, box.getHalfExtentsWithMargin(), fraction, axis, sign))
            return;
        if (fraction >= result_.m_closestHitFraction) return;
        btVector3 normal(0.0f, 0.0f, 0.0f);
        normal[axis] = sign;
        // The face normal is rotated into world space here, and the true passed on below tells the
        // callback not to rotate it again.
        btCollisionWorld::LocalRayResult hit(object, info, world.getBasis() * normal, fraction);
        result_.addSingleResult(hit, true);
    }

    btVector3 from_, to_;
    btTransform fromTransform_, toTransform_;
    btCollisionWorld::RayResultCallback& result_;
};

RaycastHit MakeHit(const ColliderRecord& rec, const btVector3& point, const btVector3& normal, float distance,
                   int triangle) {
    RaycastHit h;
    h.point = FromBt(point);
    h.normal = FromBt(normal);
    h.distance = distance;
    h.collider = rec.collider;
    h.triangleIndex = triangle;
    return h;
}

}  // namespace

// The broadphase offers candidate objects to FastRay::process, which does the narrow test and
// reports into result. Hits arrive in the order of the tree, not by distance.
void PhysicsWorld::Impl::RayTest(const btVector3& from, const btVector3& to,
                                 btCollisionWorld::RayResultCallback& result) const {
    FastRay ray(from, to, result);
    world->getBroadphase()->rayTest(from, to, ray);
}

bool PhysicsWorld::Impl::QueryAccepts(const btCollisionObject* obj, int layerMask, bool hitTriggers) const {
    auto kind = static_cast<ObjectKind>(obj->getUserIndex());
    // Triggers need the caller's consent on top of a matching layer.
    if (kind == ObjectKind::Trigger && !hitTriggers) return false;
    // Each layer is one bit of the mask: an object on layer 3 is accepted if bit 8 is set, so mask
    // 8 takes it and mask 4 does not.
    return (layerMask & (1 << LayerOf(obj))) != 0;
}

// Tells whether a point lies in a collider, its surface included. QueryRay uses it to skip
// colliders around the ray's origin; a collider without a shape contains nothing.
bool PhysicsWorld::Impl::Contains(const ColliderRecord& r, const btVector3& worldPoint) const {
    if (!r.shape && !(r.body && r.body->body)) return false;
    // In the shape's own space the primitives are centred on the origin and aligned with the axes,
    // so the tests below need no rotation.
    btVector3 p = WorldOfShape(r).invXform(worldPoint);
    const btCollisionShape* shape = r.shape.get();
    if (!shape) return false;
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            return std::fabs(p.x()) <= h.x() && std::fabs(p.y()) <= h.y() && std::fabs(p.z()) <= h.z();
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            float rad = static_cast<const btSphereShape*>(shape)->getRadius();
            return p.length2() <= rad * rad;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto* c = static_cast<const btCapsuleShape*>(shape);
            int axis = c->getUpAxis();
            float half = c->getHalfHeight();
            btVector3 q(0, 0, 0);  // nearest point of the core segment
            // The half height leaves out the round caps, which the radius adds. With half 1 and
            // radius 0.5, a point 1.3 up the axis clamps to 1, is 0.3 away and so lies inside.
            q[axis] = std::clamp(p[axis], -half, half);
            return (p - q).length2() <= c->getRadius() * c->getRadius();
        }
        case CONVEX_HULL_SHAPE_PROXYTYPE: {
            // Inside a convex hull when a ray from the point hits nothing before leaving it is hard to say
            // cheaply: treat the hull by its bounding box.
            btVector3 lo, hi;
            // With the identity transform the bounds come out in the same local space as p.
            shape->getAabb(btTransform::getIdentity(), lo, hi);
            return p.x() >= lo.x() && p.y() >= lo.y() && p.z() >= lo.z() && p.x() <= hi.x() &&
                   p.y() <= hi.y() && p.z() <= hi.z();
        }
        default:
            return false;  // meshes: front faces only, so an origin inside sees no hit anyway
    }
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                           float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    Vector3 dir = direction.normalized();
    float reach = Reach(maxDistance);
    // Without a usable direction, reach or origin there is no ray, and a NaN passed on would spoil
    // the comparisons in the tree and the box test.
    if (dir == Vector3::zero() || reach <= 0.0f || !Finite(origin) || !Finite(dir)) return false;
    impl_->Flush();
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
    // The final false selects closest mode, so hits holds one entry at most.
    QueryRay cb(*impl_, from, to, layerMask, HitTriggers(triggers), false);
    impl_->RayTest(from, to, cb);
    if (cb.hits.empty()) return false;
    // The hit pointer may be null when only yes or no matters, and it is not written on a miss. A
    // fraction of 0.25 over a reach of 40 gives a distance of 10.
    if (hit) {
        auto& h = cb.hits[0];
        *hit = MakeHit(*h.rec, from.lerp(to, h.fraction), h.normal, h.fraction * reach, h.triangle);
    }
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    Vector3 dir = direction.normalized();
    float reach = Reach(maxDistance);
    if (dir == Vector3::zero() || reach <= 0.0f || !Finite(origin) || !Finite(dir)) return out;
    impl_->Flush();
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
    QueryRay cb(*impl_, from, to, layerMask, HitTriggers(triggers), true);
    impl_->RayTest(from, to, cb);
    // Hits were collected in broadphase order, so they are put nearest first; the stable sort
    // leaves equal fractions in the order they arrived.
    std::stable_sort(cb.hits.begin(), cb.hits.end(),
                     [](const QueryRay::Hit& a, const QueryRay::Hit& b) { return a.fraction < b.fraction; });
    for (auto& h : cb.hits)
        out.push_back(MakeHit(*h.rec, from.lerp(to, h.fraction), h.normal, h.fraction * reach, h.triangle));
    return out;
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                              float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    Vector3 dir = direction.normalized();
    float reach = Reach(maxDistance);
    // The negated radius test refuses zero, negative and NaN radii alike.
    if (dir == Vector3::zero() || reach <= 0.0f || !(radius > 0.0f) || !Finite(origin) || !Finite(dir))
        return false;
    impl_->Flush();
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * reach));
    QuerySweep cb(*impl_, layerMask, HitTriggers(triggers));
    impl_->world->convexSweepTest(&sphere, from, to, cb, 0.0f);
    if (!cb.hit) return false;
    // The distance is how far the sphere's centre travels, not how far away the contact is: a
    // sphere of radius 0.5 cast straight at a wall 10 away reports 9.5. Sweeps give no triangle,
    // hence -1.
    if (hit) *hit = MakeHit(*cb.hit, cb.point, cb.normal.normalized(), cb.m_closestHitFraction * reach, -1);
    return true;
}

namespace {

// Runs a one-off contact test for a shape at a pose. The probe is never added to the world; it
// borrows the shape, which therefore has to outlive this call.
std::vector<ColliderRecord*> Overlap(PhysicsWorld::Impl& impl, btCollisionShape& shape,
                                     const btTransform& pose, int layerMask, bool triggers) {
    impl.Flush();
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    probe.setUserIndex(static_cast<int>(ObjectKind::Static));
    QueryOverlap cb(impl, &probe, layerMask, triggers);
    impl.world->contactTest(&probe, cb);
    return cb.found;
}

}  // namespace

// Builds the full overlap list and asks whether it is empty, so a radius that OverlapSphere
// refuses gives false.
bool PhysicsWorld::CheckSphere(const Vector3& position, float radius, int layerMask,
                               QueryTriggerInteraction triggers) {
    return !OverlapSphere(position, radius, layerMask, triggers).empty();
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    // An infinite radius passes the first test, so it needs the finite check as well.
    if (!(radius > 0.0f) || !std::isfinite(radius) || !Finite(position)) return out;
    btSphereShape sphere(radius);
    for (ColliderRecord* r : Overlap(*impl_, sphere, btTransform(btQuaternion::getIdentity(), ToBt(position)),
                                     layerMask, HitTriggers(triggers)))
        out.push_back(r->collider);
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                const Quaternion& orientation, int layerMask,
                                                QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    // Negative half extents are taken by size, so (-1,2,3) is the same box as (1,2,3).
    btVector3 h(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z));
    if (!(h.x() > 0.0f && h.y() > 0.0f && h.z() > 0.0f) || !Finite(center) || !Finite(halfExtents))
        return out;
    btBoxShape box(h);
    // The margin is a tenth of the thinnest half extent, at most 0.01, so that a thin box keeps a
    // core inside it: 0.05 gives 0.005, while 1 gives 0.01.
    box.setMargin(std::min(0.01f, h.minAxis() * 0.1f));
    for (ColliderRecord* r : Overlap(*impl_, box, btTransform(ToBt(orientation).normalized(), ToBt(center)),
                                     layerMask, HitTriggers(triggers)))
        out.push_back(r->collider);
    return out;
}

// Finds the first thing that blocks a shape moving from one pose to another. Unlike the public
// queries it follows the layer collision matrix instead of a mask, and it also reports contacts at
// fraction 0, so a shape that starts out touching something learns of it.
PhysicsWorld::Impl::SweepHit PhysicsWorld::Impl::Sweep(const btConvexShape& shape, const btTransform& from,
                                                       const btTransform& to, const btCollisionObject* self,
                                                       int layer) const {
    struct Blocking : btCollisionWorld::ConvexResultCallback {
        Blocking(const PhysicsWorld::Impl& i, const btCollisionObject* s, int l)
            : impl(i), self(s), layer(l) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            // The moving object must not block itself, and objects without contact response do not
            // stop anything.
            if (obj == self || !obj->hasContactResponse()) return false;
            return !Physics::GetIgnoreLayerCollision(layer, impl.LayerOf(obj));
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            result.hit = true;
            result.fraction = r.m_hitFraction;
            result.normal = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            // The safe form copes with a normal of zero length, where a plain normalize would
            // divide by zero.
            result.normal.safeNormalize();
            result.point = r.m_hitPointLocal;
            result.object = r.m_hitCollisionObject;
            return r.m_hitFraction;
        }
        const PhysicsWorld::Impl& impl;
        const btCollisionObject* self;
        int layer;
        SweepHit result;
    };
    Blocking cb(*this, self, layer);
    // A move shorter than about 1e-6 (its square is compared with 1e-12) is not swept, and the
    // result is returned untouched.
    if ((to.getOrigin() - from.getOrigin()).length2() < 1e-12f) return cb.result;
    world->convexSweepTest(&shape, from, to, cb, 0.0f);
    return cb.result;
}

namespace {

// Adapts Bullet's debug drawer to the caller's line callback. It keeps a reference to that
// callback, so it must not outlive the DebugDraw call that creates it.
class LineDrawer : public btIDebugDraw {
public:
    explicit LineDrawer(const PhysicsWorld::DebugLine& line) : line_(line) {}
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
        line_(FromBt(from), FromBt(to), Color(color.x(), color.y(), color.z(), 1.0f));
    }
    // Bullet declares these as pure virtual, so they need bodies even though only lines are
    // wanted.
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
    void reportErrorWarning(const char*) override {}
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { mode_ = mode; }
    int getDebugMode() const override { return mode_; }

private:
    const PhysicsWorld::DebugLine& line_;
    int mode_ = DBG_DrawWireframe;
};

}  // namespace

void PhysicsWorld::DebugDraw(const DebugLine& line) {
    // An empty callback cannot be called, so nothing is drawn.
    if (!line) return;
    impl_->Flush();
    LineDrawer drawer(line);
    btCollisionWorld& w = *impl_->world;
    const auto& objects = w.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject* o = objects[i];
        // Triggers are cyan, awake bodies orange, sleeping bodies grey, characters green, and
        // everything else light grey.
        btVector3 color =
            o->getUserIndex() == static_cast<int>(ObjectKind::Trigger) ? btVector3(0.2f, 0.9f, 0.9f)
            : o->getUserIndex() == static_cast<int>(ObjectKind::Body)
                ? (o->isActive() ? btVector3(1.0f, 0.6f, 0.1f) : btVector3(0.5f, 0.5f, 0.5f))
            : o->getUserIndex() == static_cast<int>(ObjectKind::Character) ? btVector3(0.3f, 1.0f, 0.3f)
                                                                           : btVector3(0.8f, 0.8f, 0.8f);
        // The drawer lives on this function's stack, so it is attached just for the draw and
        // detached again; otherwise the world would keep a pointer to a dead object.
        w.setDebugDrawer(&drawer);
        w.debugDrawObject(o->getWorldTransform(), o->getCollisionShape(), color);
        w.setDebugDrawer(nullptr);
    }
}

}  // namespace engine
