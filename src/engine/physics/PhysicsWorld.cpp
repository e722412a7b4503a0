/*
 * Mirrors a scene's colliders, rigidbodies and joints in a Bullet world. Registration makes a
 * record and sets flags; the Bullet shapes and objects are built later by Flush, colliders first,
 * then bodies, then joints. Sync runs Flush, pushes moved Transforms into Bullet and flushes
 * again, so it has to run before a step can see current poses. Solid colliders under a body become
 * part of that body's shape, while triggers, controllers and bodiless colliders get collision
 * objects of their own. User pointers and indices on the built objects lead from Bullet back to
 * the records, and the filters and the contact scan depend on them.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Joint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsDispatcher.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

namespace {

// Smallest size or scale passed on to a shape, so that a zero scale does not produce a degenerate
// one.
constexpr float kMinExtent = 1e-4f;
// A body slower than these for two seconds falls asleep (m/s, rad/s).
constexpr float kSleepLinear = 0.15f;
constexpr float kSleepAngular = 0.15f;
// A kinematic body moved through its Transform by more than this in one step is teleported (no velocity)
// rather than swept there (metres, radians).
constexpr float kTeleportDistance = 2.0f;
// A quarter of pi, which is 45 degrees.
constexpr float kTeleportAngle = 0.785398f;

// Mean friction and the larger bounciness of the two parties.
btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return std::max(a->getRestitution(), b->getRestitution());
}

// Broadphase filter: only the rules that never change while both objects stay in the world (layers are
// checked per step by the dispatcher, so changing the matrix needs no re-insertion).
class StructuralFilter : public btOverlapFilterCallback {
public:
    explicit StructuralFilter(const PhysicsWorld::Impl& impl) : impl_(impl) {}
    // Bullet asks this when two bounding boxes begin to overlap and keeps the answer for as long
    // as the pair lasts. A change of kinematic or trigger state therefore needs the object taken
    // out and added again, as BuildBody and BuildCollider do.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return impl_.StructurallyAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                         static_cast<const btCollisionObject*>(p1->m_clientObject));
    }

private:
    const PhysicsWorld::Impl& impl_;
};

// Drops mirroring and lifts zeros to the floor: (-2, 0, 1) becomes (2, 0.0001, 1).
Vector3 AbsScale(const Vector3& s) {
    return Vector3(std::max(std::fabs(s.x), kMinExtent), std::max(std::fabs(s.y), kMinExtent),
                   std::max(std::fabs(s.z), kMinExtent));
}

// The quaternions q and -q are the same rotation, so the dot product is compared by its absolute
// value.
bool SameTransform(const btTransform& a, const btTransform& b) {
    const float eps = 1e-6f;
    return (a.getOrigin() - b.getOrigin()).length2() < eps * eps &&
           std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-7f;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// PhysicsDispatcher

bool PhysicsDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    // Static objects are built in the sleeping state, so a sleeping body resting on static ground
    // costs no narrow phase here.
    if (!a->isActive() && !b->isActive()) return false;
    // Bodies held together by a joint that keeps them apart from each other.
    if (!a->checkCollideWith(b) || !b->checkCollideWith(a)) return false;
    return impl_.PairAllowed(a, b);
}

// Checks the layer matrix as it stands now before Bullet's narrow phase runs. A refused pair stays
// in the broadphase cache, so contacts can resume once its layers collide again.
void PhysicsDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                     const btDispatcherInfo& info) {
    auto& self = static_cast<PhysicsDispatcher&>(dispatcher);
    auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!self.impl_.PairAllowed(a, b)) {
        // Layers no longer collide: drop what the pair remembered so the solver and the contact scan stop
        // seeing it.
        if (pair.m_algorithm) {
            btManifoldArray manifolds;
            pair.m_algorithm->getAllContactManifolds(manifolds);
            for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// ---------------------------------------------------------------------------------------------------------
// Impl: construction

PhysicsWorld::Impl::Impl(PhysicsWorld& o, Scene* s) : owner(o), scene(s) {
    // These are global function pointers in Bullet, so the mixing rules hold for every world in
    // the process; a further world sets the same values again.
    gCalculateCombinedFrictionCallback = &CombinedFriction;
    gCalculateCombinedRestitutionCallback = &CombinedRestitution;
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<PhysicsDispatcher>(config.get(), *this);
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      config.get());
    // Gravity, damping and forces are integrated by Integrate(); Bullet only solves and moves.
    world->setGravity(btVector3(0, 0, 0));
    // Bullet then refreshes the boxes of active objects only, so code that moves an object by hand
    // calls updateSingleAabb itself.
    world->setForceUpdateAllAabbs(false);
    world->getSolverInfo().m_numIterations = 10;
    // Needed for the motion threshold and swept sphere that BuildBody sets on bodies with a
    // non-discrete detection mode.
    world->getDispatchInfo().m_useContinuous = true;
    // The pair cache holds a bare pointer to the filter, so the filter has to stay alive for as
    // long as the broadphase adds pairs.
    filter = std::make_unique<StructuralFilter>(*this);
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
}

PhysicsWorld::Impl::~Impl() {
    // Components outlive the world when the scene drops its services before its objects, or when they moved
    // to another scene (DontDestroyOnLoad): forget them here, and let those still alive elsewhere join the
    // world of the scene they are in now.
    std::vector<Collider*> movedColliders;
    std::vector<Rigidbody*> movedBodies;
    std::vector<Joint*> movedJoints;
    // True for a live component whose object now sits in a different scene. A world without a
    // scene moves nothing.
    auto movedAway = [this](Component& c) {
        Scene* now = c.gameObject().scene();
        return scene && now && now != scene && !c.isDestroyed() && !c.gameObject().isDestroyed();
    };
    // Joints first: their constraints refer to the bodies.
    for (auto& j : joints) {
        DropJoint(*j);
        j->joint->world_ = nullptr;
        j->joint->record_ = nullptr;
        if (movedAway(*j->joint)) movedJoints.push_back(j->joint);
    }
    joints.clear();
    for (auto& r : colliders) {
        // The listener captured a bare pointer to this record, so it must go before
        // colliders.clear() frees the record.
        if (r->listenerToken >= 0) r->collider->transform().RemoveChangeListener(r->listenerToken);
        r->collider->world_ = nullptr;
        r->collider->record_ = nullptr;
        if (movedAway(*r->collider)) movedColliders.push_back(r->collider);
        RemoveObject(*r);
    }
    for (auto& b : bodies) {
        if (b->listenerToken >= 0) b->rb->transform().RemoveChangeListener(b->listenerToken);
        // Hands the last velocity back to the Rigidbody, from where BuildBody takes it when the
        // body is built anew in another world.
        b->rb->velocity_ = FromBt(b->body ? b->body->getLinearVelocity() : btVector3(0, 0, 0));
        b->rb->angularVelocity_ = FromBt(b->body ? b->body->getAngularVelocity() : btVector3(0, 0, 0));
        b->rb->world_ = nullptr;
        b->rb->record_ = nullptr;
        if (movedAway(*b->rb)) movedBodies.push_back(b->rb);
        RemoveBodyObject(*b);
    }
    colliders.clear();
    bodies.clear();
    world.reset();
    // Run last, when no component refers to this world any more. Bodies go first because colliders
    // look for a body to join and joints connect bodies.
    for (Rigidbody* rb : movedBodies) rb->OnEnable();
    for (Collider* c : movedColliders) c->OnEnable();
    for (Joint* j : movedJoints) j->OnEnable();
}

// ---------------------------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::Impl::AddCollider(Collider& c) {
    auto rec = std::make_unique<ColliderRecord>();
    rec->collider = &c;
    rec->ref = Ref<Collider>(&c);
    // Ids keep counting up, so a collider that is removed and added again forms new pair keys and
    // is not mistaken for its former self.
    rec->id = nextId++;
    // The record's own position in the vector, kept up to date by RemoveCollider for its swap.
    rec->index = colliders.size();
    rec->isWheel = dynamic_cast<WheelCollider*>(&c) != nullptr;
    rec->isCharacter = dynamic_cast<CharacterController*>(&c) != nullptr;
    ColliderRecord* raw = rec.get();
    // Captures the record's address rather than its index: the unique_ptr may move within the
    // vector, but the record stays where it is.
    rec->listenerToken = c.transform().AddChangeListener([raw](Transform&) { raw->dirty = true; });
    c.world_ = &owner;
    c.record_ = raw;
    colliders.push_back(std::move(rec));
    // Nothing is built yet; the next Flush does that, so several changes in a row cost one build.
    structureDirty = true;
}

// Pairs are ended and neighbours woken while the object is still in the world, because removal
// drops the manifolds that WakeTouching reads. A collider that is part of a body has no object of
// its own; DetachFromBody flags that body for a rebuild instead.
void PhysicsWorld::Impl::RemoveCollider(Collider& c) {
    ColliderRecord* r = RecordOf(c);
    if (!r) return;
    EndPairsOf(*r);
    if (r->listenerToken >= 0) c.transform().RemoveChangeListener(r->listenerToken);
    if (r->object) WakeTouching(r->object.get());
    DetachFromBody(*r);
    RemoveObject(*r);
    c.world_ = nullptr;
    c.record_ = nullptr;
    // Swap-remove keeps removal O(1); the order of records stays a function of the calls made.
    std::size_t i = r->index;
    if (i + 1 != colliders.size()) {
        std::swap(colliders[i], colliders.back());
        colliders[i]->index = i;
    }
    colliders.pop_back();
}

void PhysicsWorld::Impl::AddBody(Rigidbody& rb) {
    auto rec = std::make_unique<BodyRecord>();
    rec->rb = &rb;
    rec->ref = Ref<Rigidbody>(&rb);
    rec->index = bodies.size();
    BodyRecord* raw = rec.get();
    rec->listenerToken = rb.transform().AddChangeListener([raw](Transform&) { raw->dirty = true; });
    rb.world_ = &owner;
    rb.record_ = raw;
    bodies.push_back(std::move(rec));
    // Colliders on this object and below may now belong to it.
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>(true)) {
        // Colliders registered with another world, or with none, have no record here to flag.
        if (c->world_ != &owner) continue;
        if (auto* r = RecordOf(*c)) r->needsBuild = true;
    }
    structureDirty = true;
}

void PhysicsWorld::Impl::RemoveBody(Rigidbody& rb) {
    auto* b = static_cast<BodyRecord*>(rb.record_);
    if (!b) return;
    if (b->listenerToken >= 0) rb.transform().RemoveChangeListener(b->listenerToken);
    // A copy, because DetachFromBody erases from b->colliders while this loop runs.
    std::vector<ColliderRecord*> attached = b->colliders;
    for (ColliderRecord* c : attached) {
        EndPairsOf(*c);
        DetachFromBody(*c);
        // The next Flush looks for another body further up the hierarchy; if there is none, the
        // collider gets a static object of its own.
        c->needsBuild = true;
    }
    if (b->body) WakeTouching(b->body.get());
    RemoveBodyObject(*b);
    rb.world_ = nullptr;
    rb.record_ = nullptr;
    std::size_t i = b->index;
    if (i + 1 != bodies.size()) {
        std::swap(bodies[i], bodies.back());
        bodies[i]->index = i;
    }
    bodies.pop_back();
    structureDirty = true;
}

// The body is flagged along with the collider because a solid's shape, its share of the mass and
// the material are taken in by BuildBody.
void PhysicsWorld::Impl::ColliderChanged(Collider& c) {
    ColliderRecord* r = RecordOf(c);
    if (!r) return;
    r->needsBuild = true;
    if (r->body) r->body->needsBuild = true;
    structureDirty = true;
}

void PhysicsWorld::Impl::BodyChanged(Rigidbody& rb) {
    auto* b = static_cast<BodyRecord*>(rb.record_);
    if (!b) return;
    b->needsBuild = true;
    structureDirty = true;
}

void PhysicsWorld::Impl::EndPairsOf(ColliderRecord& r) {
    // The pairs of a collider leaving the world end now: their exits go out with the next delivery, and a
    // collider that comes back raises enter again.
    bool any = false;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        // Undoes the key made in ScanAndDeliverContacts, with the smaller id in the high 32 bits.
        // A removed collider may be on either side.
        std::uint32_t a = static_cast<std::uint32_t>(pairs[i].key >> 32);
        std::uint32_t b = static_cast<std::uint32_t>(pairs[i].key & 0xffffffffu);
        if (a == r.id || b == r.id) {
            pendingExits.push_back(pairs[i]);
            // Zero marks the entry for the compaction below and cannot clash with a real key.
            pairs[i].key = 0;
            any = true;
        }
    }
    if (!any) return;
    std::vector<PairState> kept;
    kept.reserve(pairs.size());
    for (auto& p : pairs)
        if (p.key != 0) kept.push_back(std::move(p));
    pairs.swap(kept);
    // Compaction shifts positions, so the map from key to position is built again from scratch.
    pairIndex.clear();
    for (std::size_t i = 0; i < pairs.size(); ++i) pairIndex[pairs[i].key] = i;
}

// ---------------------------------------------------------------------------------------------------------
// Building

BodyRecord* PhysicsWorld::Impl::FindBodyFor(Collider& c) {
    // LiveComponents: a body added during a callback dispatch joins components() only at the end of the
    // phase, but a build can happen before that (a query from the same callback).
    for (Transform* t = &c.transform(); t; t = t->parent()) {
        // The search starts at the collider's own object and climbs, so the nearest body wins.
        // Bodies not registered with this world are passed over.
        for (Component* comp : t->gameObject().LiveComponents()) {
            auto* rb = dynamic_cast<Rigidbody*>(comp);
            if (rb && rb->world_ == &owner && rb->record_) return static_cast<BodyRecord*>(rb->record_);
        }
    }
    return nullptr;
}

// Bullet places a body by its centre of mass, so the Transform's position is shifted by the
// rotated comOffset, which already includes scale. An unrotated object at height 1 with an offset
// of 0.5 upwards gives an origin at 1.5.
btTransform PhysicsWorld::Impl::BodyFrame(const BodyRecord& b) const {
    Transform& t = b.rb->transform();
    Quaternion q = t.rotation();
    Vector3 origin = t.position() + q * b.comOffset;
    return btTransform(ToBt(q).normalized(), ToBt(origin));
}

// Pose of the shape according to its Transform, with the collider's centre scaled and then
// rotated. It ignores where Bullet may have moved the body since the last write-back.
btTransform PhysicsWorld::Impl::ShapeWorld(const ColliderRecord& r) const {
    Transform& t = r.collider->transform();
    Quaternion q = t.rotation();
    Vector3 s = t.lossyScale();
    Vector3 p = t.position() + q * Vector3::Scale(s, r.info.center);
    return btTransform(ToBt(q).normalized(), ToBt(p));
}

// Prefers the live Bullet pose: that of the collider's own object, then the body's pose with the
// local offset. The Transform serves a collider that has neither yet.
btTransform PhysicsWorld::Impl::WorldOfShape(const ColliderRecord& r) const {
    if (r.object) return r.object->getWorldTransform();
    if (r.body && r.body->body) return r.body->body->getWorldTransform() * r.local;
    return ShapeWorld(r);
}

void PhysicsWorld::Impl::BuildShape(ColliderRecord& r, bool forDynamicBody) {
    // Released in this order because a triangle mesh shape points into meshArray, which in turn
    // points into the two vectors.
    r.shape.reset();
    r.meshArray.reset();
    r.meshVertices.clear();
    r.meshIndices.clear();
    r.info = r.collider->shapeInfo();
    Vector3 s = AbsScale(r.collider->transform().lossyScale());
    // Kept with its signs and without the floor, since Sync compares it directly with the
    // Transform's scale.
    r.builtScale = r.collider->transform().lossyScale();
    using Kind = Collider::ShapeInfo::Kind;
    switch (r.info.kind) {
        case Kind::Box: {
            Vector3 h = Vector3::Scale(r.info.size, s) * 0.5f;
            h = Vector3(std::max(std::fabs(h.x), kMinExtent), std::max(std::fabs(h.y), kMinExtent),
                        std::max(std::fabs(h.z), kMinExtent));
            auto box = std::make_unique<btBoxShape>(ToBt(h));
            float minHalf = std::min(h.x, std::min(h.y, h.z));
            // Scales the collision margin down for thin boxes: a smallest half extent of 0.05
            // gives 0.01 instead of 0.04.
            box->setMargin(std::min(0.04f, minHalf * 0.2f));
            r.volume = 8.0f * h.x * h.y * h.z;
            r.shape = std::move(box);
            break;
        }
        case Kind::Sphere: {
            // A sphere cannot be stretched, so the largest axis of a non-uniform scale sets the
            // radius.
            float rad = std::max(std::fabs(r.info.radius) * std::max(s.x, std::max(s.y, s.z)), kMinExtent);
            r.shape = std::make_unique<btSphereShape>(rad);
            r.volume = 4.18879f * rad * rad * rad;
            break;
        }
        case Kind::Capsule: {
            int axis = std::clamp(r.info.direction, 0, 2);
            float axisScale = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
            float radScale = axis == 0   ? std::max(s.y, s.z)
                             : axis == 1 ? std::max(s.x, s.z)
                                         : std::max(s.x, s.y);
            float rad = std::max(std::fabs(r.info.radius) * radScale, kMinExtent);
            float height = std::fabs(r.info.height) * axisScale;
            // Bullet wants the length between the cap centres, without the caps. Height 2 with
            // radius 0.5 gives 1, and a height below twice the radius gives 0, which is a sphere.
            float cyl = std::max(0.0f, height - 2.0f * rad);
            if (axis == 0)
                r.shape = std::make_unique<btCapsuleShapeX>(rad, cyl);
            else if (axis == 2)
                r.shape = std::make_unique<btCapsuleShapeZ>(rad, cyl);
            else
                r.shape = std::make_unique<btCapsuleShape>(rad, cyl);
            r.volume = 3.14159265f * rad * rad * cyl + 4.18879f * rad * rad * rad;
            break;
        }
        case Kind::Mesh: {
            auto* mesh = dynamic_cast<MeshCollider*>(r.collider);
            // A mesh without a full triangle gets an empty shape rather than none, so the collider
            // still has an object but touches nothing.
            if (!mesh || mesh->vertices().empty() || mesh->triangles().size() < 3) {
                r.shape = std::make_unique<btEmptyShape>();
                r.volume = 0.0f;
                break;
            }
            btVector3 lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
            for (const Vector3& v : mesh->vertices()) {
                btVector3 p =
                    ToBt(Vector3::Scale(v, r.builtScale) + Vector3::Scale(r.info.center, r.builtScale));
                r.meshVertices.push_back(p);
                lo.setMin(p);
                hi.setMax(p);
            }
            btVector3 ext = hi - lo;
            // The bounding box stands in for the mesh's volume, which BuildBody uses as a weight;
            // the floor keeps a flat mesh above zero.
            r.volume =
                std::max(ext.x(), kMinExtent) * std::max(ext.y(), kMinExtent) * std::max(ext.z(), kMinExtent);
            if (r.info.convex || forDynamicBody) {
                if (forDynamicBody && !r.info.convex)
                    Debug::LogWarning("Physics: mesh collider '" + r.collider->gameObject().name +
                                      "' on a moving body uses the convex hull of its vertices");
                auto hull = std::make_unique<btConvexHullShape>();
                // Passing false puts off the bounding box update, which is done once after the
                // last point.
                for (const btVector3& p : r.meshVertices) hull->addPoint(p, false);
                hull->recalcLocalAabb();
                hull->setMargin(0.01f);
                r.shape = std::move(hull);
            } else {
                r.meshIndices = mesh->triangles();
                // Bullet reads the indices and vertices in place, so neither vector may change
                // while the shape exists. The stride is the size of btVector3, which includes its
                // padding.
                r.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(r.meshIndices.size() / 3), r.meshIndices.data(), 3 * sizeof(int),
                    static_cast<int>(r.meshVertices.size()), r.meshVertices[0].m_floats, sizeof(btVector3));
                r.shape = std::make_unique<btBvhTriangleMeshShape>(r.meshArray.get(), true, true);
            }
            // The centre is baked into the vertices.
            r.info.center = Vector3::zero();
            break;
        }
        case Kind::None:
        default:
            r.shape.reset();
            r.volume = 0.0f;
            break;
    }
    // Lets ColliderOf get from a child of a compound body back to its collider.
    if (r.shape) r.shape->setUserPointer(&r);
}

void PhysicsWorld::Impl::RemoveObject(ColliderRecord& r) {
    if (r.object && r.inWorld) world->removeCollisionObject(r.object.get());
    r.inWorld = false;
}

// Joints go first because their constraints refer to the body. The btRigidBody is taken out of the
// world but not deleted, since BuildBody still reads its velocity afterwards.
void PhysicsWorld::Impl::RemoveBodyObject(BodyRecord& b) {
    DropJointsOf(b);
    if (b.body && b.inWorld) world->removeRigidBody(b.body.get());
    b.inWorld = false;
}

// Objects share the same group and mask; which pairs may meet is decided by StructuralFilter and
// the dispatcher instead.
void PhysicsWorld::Impl::AddObject(ColliderRecord& r) {
    if (!r.object || r.inWorld) return;
    world->addCollisionObject(r.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    r.inWorld = true;
}

void PhysicsWorld::Impl::DetachFromBody(ColliderRecord& r) {
    if (!r.body) return;
    auto& list = r.body->colliders;
    list.erase(std::remove(list.begin(), list.end(), &r), list.end());
    // The body must lose this collider's shape and mass too, so it is rebuilt at the next Flush.
    r.body->needsBuild = true;
    structureDirty = true;
    r.body = nullptr;
}

// Needs r.local to be current if the collider is on a body. Both poses are set so that the jump is
// not read as motion, and the box is refreshed by hand because a sleeping object's would stay
// behind.
void PhysicsWorld::Impl::PlaceOwnObject(ColliderRecord& r) {
    if (!r.object) return;
    btTransform t = (r.body && r.body->body) ? r.body->body->getWorldTransform() * r.local : ShapeWorld(r);
    r.object->setWorldTransform(t);
    r.object->setInterpolationWorldTransform(t);
    if (r.inWorld) world->updateSingleAabb(r.object.get());
}

void PhysicsWorld::Impl::BuildCollider(ColliderRecord& r) {
    r.needsBuild = false;
    r.dirty = false;
    // Sync compares against this to notice a collider that was moved under a different parent.
    r.parentSeen = r.collider->transform().parent();
    // A controller stays on its own even when an ancestor has a Rigidbody.
    BodyRecord* body = r.isCharacter ? nullptr : FindBodyFor(*r.collider);
    if (body != r.body) {
        DetachFromBody(r);
        if (body) {
            body->colliders.push_back(&r);
            body->needsBuild = true;
            r.body = body;
        }
    } else if (body) {
        // Same body as before, but its shape or material may have changed with the collider.
        body->needsBuild = true;
    }
    // Taken out of the world before it is freed, because Bullet holds bare pointers to its
    // objects.
    RemoveObject(r);
    r.object.reset();
    r.trigger = r.collider->isTrigger();
    // Wheels have no shape at all; StepWheels casts rays for them.
    if (r.isWheel) {
        r.shape.reset();
        return;
    }
    if (r.body) {
        // Solids become children of the body's shape (built with the body); triggers get their own object
        // that follows the body.
        if (!r.trigger) return;
        BuildShape(r, false);
    } else {
        BuildShape(r, false);
    }
    if (!r.shape) return;
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(r.shape.get());
    obj->setUserPointer(&r);
    int flags = obj->getCollisionFlags();
    if (r.isCharacter) {
        obj->setUserIndex(static_cast<int>(ObjectKind::Character));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // An object that does not sleep keeps its pairs past the activity test in needsCollision,
        // so a controller still meets static triggers, which are always asleep.
        obj->setActivationState(DISABLE_DEACTIVATION);
    } else if (r.trigger) {
        obj->setUserIndex(static_cast<int>(ObjectKind::Trigger));
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (r.body) {
            // A trigger on a body moves with it and so has to stay awake as well; one without a
            // body rests like other static objects.
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            obj->setActivationState(DISABLE_DEACTIVATION);
        } else {
            flags |= btCollisionObject::CF_STATIC_OBJECT;
            obj->setActivationState(ISLAND_SLEEPING);
        }
    } else {
        obj->setUserIndex(static_cast<int>(ObjectKind::Static));
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        obj->setActivationState(ISLAND_SLEEPING);
    }
    obj->setCollisionFlags(flags);
    obj->setFriction(r.collider->material().dynamicFriction);
    obj->setRestitution(r.collider->material().bounciness);
    r.object = std::move(obj);
    // Placed before it is added, so the broadphase starts with the right box. A trigger on a body
    // waits for BuildBody, which works out its local pose.
    if (!r.body) PlaceOwnObject(r);
    AddObject(r);
    if (r.body && r.body->body && !r.body->needsBuild) PlaceOwnObject(r);
}

namespace {

// Inertia of a shape of mass m about its own centre, in its own axes.
btVector3 LocalInertia(btCollisionShape& shape, float m) {
    btVector3 inertia(0, 0, 0);
    // Bullet has no inertia for these two shapes, so the solid box around them is used: m / 12 *
    // (y^2 + z^2) and so on. A box of 1 x 2 x 3 at 12 kg gives (13, 10, 5).
    if (shape.getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE ||
        shape.getShapeType() == EMPTY_SHAPE_PROXYTYPE) {
        btVector3 lo, hi;
        shape.getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 e = hi - lo;
        return btVector3(e.y() * e.y() + e.z() * e.z(), e.x() * e.x() + e.z() * e.z(),
                         e.x() * e.x() + e.y() * e.y()) *
               (m / 12.0f);
    }
    shape.calculateLocalInertia(m, inertia);
    return inertia;
}

}  // namespace

// Builds a new btRigidBody from the Rigidbody and its attached colliders and puts it in the world
// in place of the old one. Attached colliders must have been through BuildCollider first, since
// their trigger and wheel flags sort them here.
void PhysicsWorld::Impl::BuildBody(BodyRecord& b) {
    b.needsBuild = false;
    b.dirty = false;
    Rigidbody& rb = *b.rb;
    Transform& t = rb.transform();
    RemoveBodyObject(b);

    // Rebuild the solid children's shapes (scale or kind may have changed).
    std::vector<ColliderRecord*> solids;
    std::vector<ColliderRecord*> triggers;
    int wheels = 0;
    for (ColliderRecord* c : b.colliders) {
        if (c->isWheel) {
            ++wheels;
            continue;
        }
        if (c->trigger) {
            triggers.push_back(c);
            continue;
        }
        // A body that is not kinematic turns its mesh colliders into convex hulls, which is why
        // solids are built here, where that is known, and not in BuildCollider.
        BuildShape(*c, !rb.isKinematic());
        if (c->shape) solids.push_back(c);
    }
    b.wheelCount = wheels;

    // Centre of mass: volume-weighted centre of the solids unless set.
    Quaternion q = t.rotation();
    Quaternion qInv = Quaternion::Inverse(q);
    Vector3 pos = t.position();
    Vector3 scale = t.lossyScale();
    b.builtScale = scale;
    if (rb.customCenterOfMass_) {
        b.comOffset = Vector3::Scale(rb.centerOfMass_, scale);
    } else {
        float total = 0.0f;
        Vector3 sum;
        for (ColliderRecord* c : solids) {
            btTransform w = ShapeWorld(*c);
            // The floor keeps the sum above zero when the solids are flat or empty. Volumes 1 at x
            // = 0 and 3 at x = 4 put the centre at x = 3.
            float v = std::max(c->volume, 1e-9f);
            sum += FromBt(w.getOrigin()) * v;
            total += v;
        }
        // Turned back into the body's own axes, so the offset stays valid when the body rotates.
        b.comOffset = total > 0.0f ? qInv * (sum / total - pos) : Vector3::zero();
    }
    btTransform frame(ToBt(q).normalized(), ToBt(pos + q * b.comOffset));
    btTransform frameInv = frame.inverse();

    float mass = rb.mass_;
    btVector3 inertia(0, 0, 0);
    btCollisionShape* shape = nullptr;
    b.compound.reset();
    // A lone shape that sits exactly on the centre of mass is used directly. This saves the
    // compound and lets the contact scan treat the manifold as one pair.
    if (solids.size() == 1 && SameTransform(frameInv * ShapeWorld(*solids[0]), btTransform::getIdentity())) {
        solids[0]->local = btTransform::getIdentity();
        shape = solids[0]->shape.get();
        inertia = LocalInertia(*shape, mass);
    } else if (!solids.empty()) {
        b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(solids.size()));
        float total = 0.0f;
        for (ColliderRecord* c : solids) total += std::max(c->volume, 1e-9f);
        btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
        for (ColliderRecord* c : solids) {
            c->local = frameInv * ShapeWorld(*c);
            b.compound->addChildShape(c->local, c->shape.get());
            // The mass is shared out by volume, as if the solids had one density.
            float m = mass * std::max(c->volume, 1e-9f) / total;
            btVector3 li = LocalInertia(*c->shape, m);
            btMatrix3x3 r = c->local.getBasis();
            btMatrix3x3 d(li.x(), 0, 0, 0, li.y(), 0, 0, 0, li.z());
            // Turns the child's inertia from its own axes into the body's: R D R^T.
            btMatrix3x3 rotated = r * d * r.transpose();
            btVector3 o = c->local.getOrigin();
            float o2 = o.length2();
            // Parallel axis term, m * (|o|^2 * E - o o^T). An offset of 2 along z adds 4m about x
            // and y and nothing about z.
            btMatrix3x3 shift(o2 - o.x() * o.x(), -o.x() * o.y(), -o.x() * o.z(), -o.y() * o.x(),
                              o2 - o.y() * o.y(), -o.y() * o.z(), -o.z() * o.x(), -o.z() * o.y(),
                              o2 - o.z() * o.z());
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) tensor[i][j] += rotated[i][j] + shift[i][j] * m;
        }
        // Bullet takes three moments about the body's axes, so the off-diagonal products are not
        // carried over.
        inertia = btVector3(tensor[0][0], tensor[1][1], tensor[2][2]);
        shape = b.compound.get();
    } else {
        if (!b.empty) b.empty = std::make_unique<btEmptyShape>();
        shape = b.empty.get();
        // Solid sphere of radius 0.5, 2/5 m r squared: a body of 10 kg without solids gets 1 about
        // each axis.
        float i = 0.4f * mass * 0.25f;
        inertia = btVector3(i, i, i);
    }
    // Keeps the inertia invertible; Bullet treats a zero moment as one that cannot be turned.
    inertia.setMax(btVector3(1e-6f, 1e-6f, 1e-6f));

    btVector3 velocity(0, 0, 0), angular(0, 0, 0);
    // b.kinematic still describes the old body here, so this has to come before the flag is
    // updated below.
    if (b.body && !b.kinematic) {
        velocity = b.body->getLinearVelocity();
        angular = b.body->getAngularVelocity();
    } else {  // new, or was kinematic: a kinematic body's motion is not carried into a dynamic one
        velocity = ToBt(rb.velocity_);
        angular = ToBt(rb.angularVelocity_);
    }
    b.kinematic = rb.isKinematic();
    btRigidBody::btRigidBodyConstructionInfo info(b.kinematic ? 0.0f : mass, nullptr, shape,
                                                  b.kinematic ? btVector3(0, 0, 0) : inertia);
    info.m_startWorldTransform = frame;
    info.m_linearDamping = 0.0f;
    info.m_angularDamping = 0.0f;
    // The body has one friction and bounciness for its whole shape, taken from its first solid.
    const PhysicMaterial* mat = solids.empty() ? nullptr : &solids[0]->collider->material();
    info.m_friction = mat ? mat->dynamicFriction : 0.6f;
    info.m_restitution = mat ? mat->bounciness : 0.0f;
    b.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *b.body;
    body.setSleepingThresholds(kSleepLinear, kSleepAngular);
    body.setUserPointer(&b);
    body.setUserIndex(static_cast<int>(ObjectKind::Body));
    // Otherwise addRigidBody would give the body the world's gravity, while Integrate already adds
    // it.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
    if (b.kinematic) {
        // Bullet marks a body of zero mass as static; that flag is swapped for the kinematic one
        // so that motion is derived from its changes of pose.
        body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setLinearVelocity(velocity);
        body.setAngularVelocity(angular);
    }
    auto c = rb.constraints_;
    // A factor of 0 stops both the solver and Integrate from changing speed along a frozen axis.
    body.setLinearFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezePositionX) ? 0.f : 1.f,
                                   HasFlag(c, RigidbodyConstraints::FreezePositionY) ? 0.f : 1.f,
                                   HasFlag(c, RigidbodyConstraints::FreezePositionZ) ? 0.f : 1.f));
    body.setAngularFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezeRotationX) ? 0.f : 1.f,
                                    HasFlag(c, RigidbodyConstraints::FreezeRotationY) ? 0.f : 1.f,
                                    HasFlag(c, RigidbodyConstraints::FreezeRotationZ) ? 0.f : 1.f));
    if (rb.detectionMode_ != CollisionDetectionMode::Discrete && !solids.empty()) {
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 e = hi - lo;
        float smallest = std::min(e.x(), std::min(e.y(), e.z()));
        // Sweeping starts once a step covers a quarter of the smallest extent. For 0.4 m the
        // threshold is 0.1 and the swept sphere has a radius of 0.16.
        body.setCcdMotionThreshold(std::max(smallest * 0.25f, 1e-4f));
        body.setCcdSweptSphereRadius(std::max(smallest * 0.4f, 1e-4f));
    }
    world->addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b.inWorld = true;
    // Triggers come last because their local poses depend on the centre of mass found above, and
    // PlaceOwnObject needs the new body.
    for (ColliderRecord* trig : triggers) {
        trig->local = frameInv * ShapeWorld(*trig);
        PlaceOwnObject(*trig);
    }
}

void PhysicsWorld::Impl::Flush() {
    if (Physics::settingsVersion() != settingsVersion) settingsVersion = Physics::settingsVersion();
    if (!structureDirty) return;
    structureDirty = false;
    // Colliders first (they find and join their bodies), then the bodies they changed; a body build may not
    // change any collider's attachment, so one pass each is enough.
    for (std::size_t i = 0; i < colliders.size(); ++i)
        if (colliders[i]->needsBuild) BuildCollider(*colliders[i]);
    for (std::size_t i = 0; i < bodies.size(); ++i)
        if (bodies[i]->needsBuild) BuildBody(*bodies[i]);
    // Joints last, on the bodies as built; one that cannot hold yet (a body not in the world) is tried again
    // when the structure next changes.
    for (std::size_t i = 0; i < joints.size(); ++i)
        if (joints[i]->needsBuild) BuildJoint(*joints[i]);
    // DetachFromBody raises the flag again during the collider pass, but the bodies it marks are
    // built in the pass after that, so the flag is cleared a second time.
    structureDirty = false;
}

// In practice this moves the triggers: solids and wheels on a body have no object of their own.
void PhysicsWorld::Impl::UpdateFollowers(BodyRecord& b) {
    for (ColliderRecord* c : b.colliders)
        if (c->object) PlaceOwnObject(*c);
}

// Finds neighbours through the manifolds of the last collision pass, so it must run while obj is
// still in the world. Without it a sleeping body would hang in the air after its support has moved
// or gone.
void PhysicsWorld::Impl::WakeTouching(btCollisionObject* obj) {
    int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* other = nullptr;
        if (m->getBody0() == obj) other = m->getBody1();
        if (m->getBody1() == obj) other = m->getBody0();
        if (other && other->getInternalType() == btCollisionObject::CO_RIGID_BODY)
            const_cast<btCollisionObject*>(other)->activate(true);
    }
}

void PhysicsWorld::Impl::Sync() {
    // Pending builds come first, so that the loops below meet finished bodies and valid local
    // poses.
    Flush();
    // Bodies: a moved Transform teleports (dynamic) or drives (kinematic) the body.
    for (auto& bp : bodies) {
        BodyRecord& b = *bp;
        if (!b.body) continue;
        if (b.dirty) {
            b.dirty = false;
            Transform& t = b.rb->transform();
            Vector3 s = t.lossyScale();
            // The child shapes, the centre of mass and the inertia all depend on scale, so a new
            // scale needs a full rebuild and not just a new pose.
            if (s != b.builtScale) {
                BuildBody(b);
                UpdateFollowers(b);
                continue;
            }
            btTransform frame = BodyFrame(b);
            // A squared length turns non-finite as soon as one component is, so two tests cover
            // the whole pose. Letting it through would spread NaN to whatever the body touches.
            if (!std::isfinite(frame.getOrigin().length2()) ||
                !std::isfinite(frame.getRotation().length2())) {
                Debug::LogWarning("Physics: '" + b.rb->gameObject().name +
                                  "' was given a pose that is not finite; the body stays where it was");
                continue;
            }
            // A Transform that was touched but ends where the body already is does not wake it.
            if (!SameTransform(frame, b.body->getWorldTransform())) {
                const btTransform& was = b.body->getWorldTransform();
                bool jump =
                    (frame.getOrigin() - was.getOrigin()).length2() > kTeleportDistance * kTeleportDistance ||
                    frame.getRotation().angleShortestPath(was.getRotation()) > kTeleportAngle;
                b.body->setWorldTransform(frame);
                // Setting the interpolation pose as well makes the move a teleport. For a short
                // kinematic move it is left behind, and Bullet takes the velocity from the gap
                // between the two poses, so the body pushes what it meets.
                if (!b.kinematic || jump) {
                    b.body->setInterpolationWorldTransform(frame);
                    b.body->activate(true);
                }
                world->updateSingleAabb(b.body.get());
                UpdateFollowers(b);
            }
        }
        // Handled after the Transform, so a target wins over a direct move in the same step. It is
        // used once, and a kinematic body is swept to it whatever the distance.
        if (b.hasTarget) {
            b.hasTarget = false;
            // The target is given for the object's origin, so the rotated centre of mass offset is
            // added, as in BodyFrame.
            btTransform frame(
                b.targetRotation.normalized(),
                b.targetPosition + quatRotate(b.targetRotation.normalized(), ToBt(b.comOffset)));
            b.body->setWorldTransform(frame);
            if (!b.kinematic) {
                b.body->setInterpolationWorldTransform(frame);
                b.body->activate(true);
            }
            world->updateSingleAabb(b.body.get());
            UpdateFollowers(b);
        }
    }
    // Colliders: static ones follow their Transform; attached children rebuild their body when they moved
    // relative to it.
    for (auto& cp : colliders) {
        ColliderRecord& c = *cp;
        if (!c.dirty) continue;
        c.dirty = false;
        Transform& t = c.collider->transform();
        // A new parent can mean a different body or none, which BuildCollider has to find out.
        if (t.parent() != c.parentSeen) {
            c.needsBuild = true;
            structureDirty = true;
            continue;
        }
        if (c.isWheel) continue;
        if (c.body) {
            // A collider on the body's own object cannot move relative to it, so its pose needs no
            // check.
            if (&c.collider->gameObject() == &c.body->rb->gameObject()) {
                if (t.lossyScale() != c.builtScale && !c.trigger) {
                    c.body->needsBuild = true;
                    structureDirty = true;
                }
                continue;
            }
            if (!c.body->body) continue;
            // Both poses come from Transforms, so the motion of the whole body cancels out and
            // just a shift relative to it remains.
            btTransform frameInv = BodyFrame(*c.body).inverse();
            btTransform local = frameInv * ShapeWorld(c);
            if (!SameTransform(local, c.local) || t.lossyScale() != c.builtScale) {
                // A trigger has its own object and adds nothing to mass or shape, so a shift alone
                // is handled by placing it again.
                if (c.trigger && t.lossyScale() == c.builtScale) {
                    c.local = local;
                    PlaceOwnObject(c);
                } else {
                    // A solid that moved changes the compound, the centre of mass and the inertia,
                    // so the body has to be rebuilt.
                    c.body->needsBuild = true;
                    if (c.trigger) c.needsBuild = true;
                    structureDirty = true;
                }
            }
            continue;
        }
        if (t.lossyScale() != c.builtScale) {
            c.needsBuild = true;
            structureDirty = true;
            continue;
        }
        PlaceOwnObject(c);
        // The manifolds still describe the old place, so this wakes the bodies that were resting
        // on the collider before it moved.
        if (c.object) WakeTouching(c.object.get());
    }
    // Builds what the collider loop has just flagged, so the step starts on a finished structure.
    Flush();
}

// ---------------------------------------------------------------------------------------------------------
// Rules

int PhysicsWorld::Impl::LayerOf(const btCollisionObject* obj) const {
    int layer = 0;
    if (obj->getUserIndex() == static_cast<int>(ObjectKind::Body))
        layer = static_cast<const BodyRecord*>(obj->getUserPointer())->rb->gameObject().layer;
    else
        layer = static_cast<const ColliderRecord*>(obj->getUserPointer())->collider->gameObject().layer;
    // A layer outside 0 to 31 counts as layer 0, which keeps the matrix lookup in range.
    return (layer >= 0 && layer < 32) ? layer : 0;
}

namespace {

// What the pair rules need to know about one side, read from its record by PartyOf.
struct Party {
    const BodyRecord* body = nullptr;  // owning body (for bodies and their triggers)
    bool dynamic = false;
    bool trigger = false;
    bool moving = false;  // has a body or is a controller
};

Party PartyOf(const btCollisionObject* obj) {
    Party p;
    auto kind = static_cast<ObjectKind>(obj->getUserIndex());
    if (kind == ObjectKind::Body) {
        p.body = static_cast<const BodyRecord*>(obj->getUserPointer());
        p.dynamic = !p.body->kinematic;
        p.moving = true;
    } else {
        auto* r = static_cast<const ColliderRecord*>(obj->getUserPointer());
        p.body = r->body;
        p.trigger = kind == ObjectKind::Trigger;
        p.moving = r->body != nullptr || kind == ObjectKind::Character;
    }
    return p;
}

}  // namespace

bool PhysicsWorld::Impl::StructurallyAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
    Party pa = PartyOf(a);
    Party pb = PartyOf(b);
    if (pa.body && pa.body == pb.body) return false;  // a body and its own triggers
    // One dynamic side is enough. Without it, a kinematic body meets a static trigger but not a
    // static solid, and two static objects do not meet even if one is a trigger.
    if (pa.dynamic || pb.dynamic) return true;
    // Neither is a moving body: only triggers touched by something that moves raise anything.
    return (pa.trigger || pb.trigger) && (pa.moving || pb.moving);
}

bool PhysicsWorld::Impl::PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
    // A query's probe (OverlapBox, OverlapSphere) carries no record: it may meet anything, the query's own
    // callback filters. (Bullet asks here for each child of a compound body the probe touches.)
    if (!a->getUserPointer() || !b->getUserPointer()) return true;
    // Both sides have records from here on, which PartyOf and LayerOf rely on.
    if (!StructurallyAllowed(a, b)) return false;
    return !Physics::GetIgnoreLayerCollision(LayerOf(a), LayerOf(b));
}

// Non-body objects belong to a single collider, so childIndex matters just for compounds, where an
// index out of range falls back to the first child. A body without solids has an empty shape with
// no user pointer and yields null.
ColliderRecord* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* obj, int childIndex) const {
    if (obj->getUserIndex() != static_cast<int>(ObjectKind::Body))
        return static_cast<ColliderRecord*>(obj->getUserPointer());
    const btCollisionShape* shape = obj->getCollisionShape();
    if (shape->isCompound()) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) childIndex = 0;
        if (compound->getNumChildShapes() == 0) return nullptr;
        return static_cast<ColliderRecord*>(compound->getChildShape(childIndex)->getUserPointer());
    }
    return static_cast<ColliderRecord*>(shape->getUserPointer());
}

// ---------------------------------------------------------------------------------------------------------
// PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this, nullptr)) {}

// A world that belongs to a scene makes sure something will step it; one made without a scene
// advances when its Step is called.
PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>(*this, &scene)) {
    PhysicsSystem::EnsureRunning();
}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
    impl_->Step(dt);
}
// Lets callers bring Transform changes into Bullet without advancing time.
void PhysicsWorld::SyncTransforms() {
    impl_->Sync();
}

// Counts registered colliders, including those that have not been built yet.
int PhysicsWorld::colliderCount() const {
    return static_cast<int>(impl_->colliders.size());
}
int PhysicsWorld::bodyCount() const {
    return static_cast<int>(impl_->bodies.size());
}

}  // namespace engine
