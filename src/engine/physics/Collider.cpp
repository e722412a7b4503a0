#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/math/Ray.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
    if (world_) world_->impl().RemoveCollider(*this);
}

void Collider::OnEnable() {
    if (world_) return;
    Scene* scene = gameObject().scene();
    if (!scene) {
        Debug::LogError("Physics: collider on '" + gameObject().name + "' has no scene; it takes no part in physics");
        return;
    }
    scene->Service<PhysicsWorld>().impl().AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->impl().RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool value) {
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
    Vector3 center = t.position() + q * Vector3::Scale(s, info.center);
    Vector3 as(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z));
    using Kind = Collider::ShapeInfo::Kind;
    switch (info.kind) {
        case Kind::Box: {
            Vector3 h = Vector3::Scale(info.size, as) * 0.5f;
            for (int i = 0; i < 8; ++i) {
                Vector3 corner((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
                out.push_back(center + q * corner);
            }
            break;
        }
        case Kind::Sphere: {
            float r = info.radius * std::max(as.x, std::max(as.y, as.z));
            out.push_back(center - Vector3(r, r, r));
            out.push_back(center + Vector3(r, r, r));
            break;
        }
        case Kind::Capsule: {
            int axis = std::clamp(info.direction, 0, 2);
            float axisScale = axis == 0 ? as.x : axis == 1 ? as.y : as.z;
            float radScale = axis == 0 ? std::max(as.y, as.z) : axis == 1 ? std::max(as.x, as.z) : std::max(as.x, as.y);
            float r = info.radius * radScale;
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
    if (!world_ || !(maxDistance > 0.0f)) return false;
    auto& impl = world_->impl();
    impl.Flush();
    auto* r = static_cast<ColliderRecord*>(record_);
    if (!r || !r->shape) return false;
    btCollisionObject* obj = r->object ? r->object.get() : (r->body ? r->body->body.get() : nullptr);
    if (!obj) return false;
    float reach = std::min(maxDistance, 1e5f);
    btVector3 from = ToBt(ray.origin()), to = ToBt(ray.origin() + ray.direction() * reach);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), obj, r->shape.get(),
                                    impl.WorldOfShape(*r), cb);
    if (!cb.hasHit()) return false;
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld.normalized());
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
    Vector3 p = Quaternion::Inverse(q) * (worldPoint - center);
    using Kind = ShapeInfo::Kind;
    switch (info.kind) {
        case Kind::Box: {
            Vector3 h = Vector3::Scale(info.size, as) * 0.5f;
            Vector3 c(std::clamp(p.x, -h.x, h.x), std::clamp(p.y, -h.y, h.y), std::clamp(p.z, -h.z, h.z));
            return center + q * c;
        }
        case Kind::Sphere: {
            float r = info.radius * std::max(as.x, std::max(as.y, as.z));
            if (p.sqrMagnitude() <= r * r) return worldPoint;
            return center + q * (p.normalized() * r);
        }
        case Kind::Capsule: {
            int axis = std::clamp(info.direction, 0, 2);
            float axisScale = axis == 0 ? as.x : axis == 1 ? as.y : as.z;
            float radScale = axis == 0 ? std::max(as.y, as.z) : axis == 1 ? std::max(as.x, as.z) : std::max(as.x, as.y);
            float r = info.radius * radScale;
            float half = std::max(0.0f, info.height * axisScale * 0.5f - r);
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

// ---------------------------------------------------------------------------------------------------------

void BoxCollider::SetCenter(const Vector3& value) {
    center_ = value;
    MarkShapeChanged();
}
void BoxCollider::SetSize(const Vector3& value) {
    size_ = Vector3(std::fabs(value.x), std::fabs(value.y), std::fabs(value.z));
    MarkShapeChanged();
}
Collider::ShapeInfo BoxCollider::shapeInfo() const {
    ShapeInfo i;
    i.kind = ShapeInfo::Kind::Box;
    i.center = center_;
    i.size = size_;
    return i;
}

void SphereCollider::SetCenter(const Vector3& value) {
    center_ = value;
    MarkShapeChanged();
}
void SphereCollider::SetRadius(float value) {
    radius_ = std::fabs(value);
    MarkShapeChanged();
}
Collider::ShapeInfo SphereCollider::shapeInfo() const {
    ShapeInfo i;
    i.kind = ShapeInfo::Kind::Sphere;
    i.center = center_;
    i.radius = radius_;
    return i;
}

void CapsuleCollider::SetCenter(const Vector3& value) {
    center_ = value;
    MarkShapeChanged();
}
void CapsuleCollider::SetRadius(float value) {
    radius_ = std::fabs(value);
    MarkShapeChanged();
}
void CapsuleCollider::SetHeight(float value) {
    height_ = std::fabs(value);
    MarkShapeChanged();
}
void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Debug::LogError("Physics: capsule direction " + std::to_string(axis) + " is not 0, 1 or 2; kept " +
                        std::to_string(direction_));
        return;
    }
    direction_ = axis;
    MarkShapeChanged();
}
Collider::ShapeInfo CapsuleCollider::shapeInfo() const {
    ShapeInfo i;
    i.kind = ShapeInfo::Kind::Capsule;
    i.center = center_;
    i.radius = radius_;
    i.height = height_;
    i.direction = direction_;
    return i;
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    const int count = static_cast<int>(vertices.size());
    std::vector<int> kept;
    kept.reserve(triangles.size());
    std::size_t dropped = 0;
    std::size_t whole = triangles.size() - triangles.size() % 3;
    for (std::size_t i = 0; i < whole; i += 3) {
        int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            ++dropped;
            continue;
        }
        kept.insert(kept.end(), {a, b, c});
    }
    if (dropped > 0 || whole != triangles.size())
        Debug::LogError("Physics: mesh collider on '" + gameObject().name + "': dropped " + std::to_string(dropped) +
                        " triangle(s) naming missing vertices" +
                        (whole != triangles.size() ? " and a trailing incomplete triangle" : ""));
    vertices_ = std::move(vertices);
    triangles_ = std::move(kept);
    MarkShapeChanged();
}

void MeshCollider::SetConvex(bool value) {
    convex_ = value;
    MarkShapeChanged();
}

Collider::ShapeInfo MeshCollider::shapeInfo() const {
    ShapeInfo i;
    i.kind = ShapeInfo::Kind::Mesh;
    i.convex = convex_;
    return i;
}

}  // namespace engine
