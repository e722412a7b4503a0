/*
 * Connects a collider component to the physics world and answers geometric questions about it.
 * OnEnable registers it with its scene's PhysicsWorld, and OnDisable or the destructor removes it;
 * a non-null world_ marks the time between. Setters store their value and then notify that world,
 * so on an unregistered collider they only store. attachedRigidbody and Raycast flush the world
 * and read the collider's record, whereas bounds and ClosestPoint work from shapeInfo() and the
 * Transform and so also answer outside a world.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/math/Ray.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::Collider() = default;

// Handles a collider destroyed while still registered; world_ is null when there is nothing to
// remove.
Collider::~Collider() {
    if (world_) world_->impl().RemoveCollider(*this);
}

void Collider::OnEnable() {
    // Already registered, so a repeated enable must not add it twice.
    if (world_) return;
    Scene* scene = gameObject().scene();
    if (!scene) {
        Debug::LogError("Physics: collider on '" + gameObject().name +
                        "' has no scene; it takes no part in physics");
        return;
    }
    scene->Service<PhysicsWorld>().impl().AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->impl().RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool value) {
    // An unchanged flag costs the world nothing; SetMaterial makes no such comparison and reports
    // each call.
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    MarkShapeChanged();
}

void Collider::SetMaterial(const PhysicMaterial& value) {
    material_ = value;
    MarkShapeChanged();
}

void Collider::MarkShapeChanged() {
    if (world_) world_->impl().ColliderChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (!world_) return nullptr;
    // Flush comes before the read of record_, so the answer reflects the state it leaves behind.
    world_->impl().Flush();
    auto* r = static_cast<ColliderRecord*>(record_);
    return (r && r->body) ? r->body->rb : nullptr;
}

namespace {

// Corners (or extreme points) of the shape in world space, for bounds.
void ExtremePoints(const Collider& c, std::vector<Vector3>& out) {
    Collider::ShapeInfo info = c.shapeInfo();
    Transform& t = c.transform();
    Quaternion q = t.rotation();
    Vector3 s = t.lossyScale();
    // The offset takes the signed scale while sizes take its absolute value: with a scale x of -2,
    // an offset of 1 becomes -2, yet a box edge of 3 still has the positive half extent 3.
    Vector3 center = t.position() + q * Vector3::Scale(s, info.center);
    Vector3 as(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z));
    using Kind = Collider::ShapeInfo::Kind;
    switch (info.kind) {
        case Kind::Box: {
            Vector3 h = Vector3::Scale(info.size, as) * 0.5f;
            for (int i = 0; i < 8; ++i) {
                // The three low bits of i choose the sign per axis, so 0 to 7 visit each corner
                // once: i = 5 (binary 101) gives +x, -y, +z.
                Vector3 corner((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
                out.push_back(center + q * corner);
            }
            break;
        }
        case Kind::Sphere: {
            // The largest axis scale keeps the sphere round: radius 0.5 with scale (1, 2, 3) gives
            // 1.5. Rotation does not matter, so two opposite corners of its box are enough.
            float r = info.radius * std::max(as.x, std::max(as.y, as.z));
            out.push_back(center - Vector3(r, r, r));
            out.push_back(center + Vector3(r, r, r));
            break;
        }
        case Kind::Capsule: {
            int axis = std::clamp(info.direction, 0, 2);
            float axisScale = axis == 0 ? as.x : axis == 1 ? as.y : as.z;
            float radScale = axis == 0   ? std::max(as.y, as.z)
                             : axis == 1 ? std::max(as.x, as.z)
                                         : std::max(as.x, as.y);
            float r = info.radius * radScale;
            // The height includes both caps, so the inner segment's half length is what the radius
            // leaves: height 2 and radius 0.5 at scale 1 give 0.5. A capsule shorter than its caps
            // clamps to 0 and acts as a sphere.
            float half = std::max(0.0f, info.height * axisScale * 0.5f - r);
            Vector3 a;
            (axis == 0 ? a.x : axis == 1 ? a.y : a.z) = half;
            for (Vector3 end : {center + q * a, center - q * a}) {
                out.push_back(end - Vector3(r, r, r));
                out.push_back(end + Vector3(r, r, r));
            }
            break;
        }
        case Kind::Mesh: {
            // Vertices take the signed scale, so a negative axis mirrors them. A mesh without
            // vertices adds no point, which bounds() answers with a zero-size box.
            if (auto* m = dynamic_cast<const MeshCollider*>(&c))
                for (const Vector3& v : m->vertices()) out.push_back(center + q * Vector3::Scale(v, s));
            break;
        }
        default:
            out.push_back(center);
            break;
    }
}

}  // namespace

Bounds Collider::bounds() const {
    std::vector<Vector3> pts;
    ExtremePoints(*this, pts);
    if (pts.empty()) return Bounds(transform().position(), Vector3::zero());
    // Starting from a real point keeps the world origin out of the box unless the shape reaches
    // it.
    Vector3 lo = pts[0], hi = pts[0];
    for (const Vector3& p : pts) {
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    Bounds b;
    b.SetMinMax(lo, hi);
    return b;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    // The negated comparison also refuses a NaN distance.
    if (!world_ || !(maxDistance > 0.0f)) return false;
    auto& impl = world_->impl();
    impl.Flush();
    auto* r = static_cast<ColliderRecord*>(record_);
    if (!r || !r->shape) return false;
    // The record's own collision object is used if there is one, else that of its body. The shape
    // passed below is this collider's alone, so others in the same compound are not tested.
    btCollisionObject* obj = r->object ? r->object.get() : (r->body ? r->body->body.get() : nullptr);
    if (!obj) return false;
    // The cap keeps the end point finite when maxDistance is infinity.
    float reach = std::min(maxDistance, 1e5f);
    btVector3 from = ToBt(ray.origin()), to = ToBt(ray.origin() + ray.direction() * reach);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), obj, r->shape.get(),
                                    impl.WorldOfShape(*r), cb);
    if (!cb.hasHit()) return false;
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld.normalized());
    // The fraction runs from 0 to 1 along the cast: 0.25 with a reach of 40 gives 10, a world
    // distance when the ray's direction has unit length.
    hit.distance = cb.m_closestHitFraction * reach;
    hit.collider = const_cast<Collider*>(this);
    hit.triangleIndex = -1;
    return true;
}

Vector3 Collider::ClosestPoint(const Vector3& worldPoint) const {
    ShapeInfo info = shapeInfo();
    Transform& t = transform();
    Quaternion q = t.rotation();
    Vector3 s = t.lossyScale();
    Vector3 as(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z));
    Vector3 center = t.position() + q * Vector3::Scale(s, info.center);
    // Undoes position and rotation but not scale, so p is in world units and compares directly
    // with the scaled sizes below.
    Vector3 p = Quaternion::Inverse(q) * (worldPoint - center);
    using Kind = ShapeInfo::Kind;
    switch (info.kind) {
        case Kind::Box: {
            Vector3 h = Vector3::Scale(info.size, as) * 0.5f;
            // Clamping per axis leaves inside points as they are: with half extents of 1, (3, 0.5,
            // 0) becomes (1, 0.5, 0).
            Vector3 c(std::clamp(p.x, -h.x, h.x), std::clamp(p.y, -h.y, h.y), std::clamp(p.z, -h.z, h.z));
            return center + q * c;
        }
        case Kind::Sphere: {
            float r = info.radius * std::max(as.x, std::max(as.y, as.z));
            // Inside points leave here, so the vector normalised below is longer than r and not
            // zero.
            if (p.sqrMagnitude() <= r * r) return worldPoint;
            return center + q * (p.normalized() * r);
        }
        case Kind::Capsule: {
            int axis = std::clamp(info.direction, 0, 2);
            float axisScale = axis == 0 ? as.x : axis == 1 ? as.y : as.z;
            float radScale = axis == 0   ? std::max(as.y, as.z)
                             : axis == 1 ? std::max(as.x, as.z)
                                         : std::max(as.x, as.y);
            float r = info.radius * radScale;
            float half = std::max(0.0f, info.height * axisScale * 0.5f - r);
            // Takes the nearest point on the inner segment, then steps out by the radius. With
            // axis Y, half 0.5 and r 0.5, the point (0, 3, 0) gives seg (0, 0.5, 0) and the result
            // (0, 1, 0).
            Vector3 seg;
            (axis == 0 ? seg.x : axis == 1 ? seg.y : seg.z) = std::clamp(p[axis], -half, half);
            Vector3 d = p - seg;
            if (d.sqrMagnitude() <= r * r) return worldPoint;
            return center + q * (seg + d.normalized() * r);
        }
        default:
            return bounds().ClosestPoint(worldPoint);
    }
}

}  // namespace engine
