#pragma once
// Private to engine/physics: the Bullet side of PhysicsWorld. Nothing outside this folder includes it.

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Rigidbody;
class Scene;
class Transform;
class WheelCollider;
class CharacterController;

inline btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vector3 FromBt(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.x(), q.y(), q.z(), q.w());
}

// What a Bullet collision object stands for (its user index; the user pointer is the record).
enum class ObjectKind : int { Static = 1, Body = 2, Trigger = 3, Character = 4 };

struct BodyRecord;

struct ColliderRecord {
    Collider* collider = nullptr;
    Ref<Collider> ref;
    std::uint32_t id = 0;        // unique in the world, for contact pair keys
    std::size_t index = 0;       // position in Impl::colliders
    BodyRecord* body = nullptr;  // attached body, or nullptr
    Collider::ShapeInfo info;
    bool isWheel = false;
    bool isCharacter = false;
    bool trigger = false;  // isTrigger when the shape was built
    std::unique_ptr<btCollisionShape> shape;
    std::vector<btVector3> meshVertices;  // owned mesh data of a triangle shape
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::unique_ptr<btCollisionShape> meshChild;  // scaled wrapper helpers when needed
    std::unique_ptr<btCollisionObject>
        object;  // own object: static, trigger or controller; nullptr otherwise
    bool inWorld = false;
    btTransform local = btTransform::getIdentity();  // pose in the body frame (attached colliders)
    float volume = 0.0f;
    Vector3 builtScale = Vector3::one();
    Transform* parentSeen = nullptr;
    int listenerToken = -1;
    bool dirty = true;       // transform changed since the last sync
    bool needsBuild = true;  // shape or attachment must be (re)built
};

struct BodyRecord {
    Rigidbody* rb = nullptr;
    Ref<Rigidbody> ref;
    std::size_t index = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::vector<ColliderRecord*> colliders;  // attached: solids, triggers and wheels
    bool inWorld = false;
    bool needsBuild = true;
    bool dirty = true;
    bool kinematic = false;
    Vector3 comOffset;  // object origin -> centre of mass, in object axes, scaled
    Vector3 builtScale = Vector3::one();
    int listenerToken = -1;
    // Accumulated since the last step.
    btVector3 force{0, 0, 0};         // N
    btVector3 deltaV{0, 0, 0};        // m/s
    btVector3 torque{0, 0, 0};        // N·m
    btVector3 angularAccel{0, 0, 0};  // rad/s²
    btVector3 deltaW{0, 0, 0};        // rad/s
    // Velocities just before the solver of the last step (for contact relative velocities).
    btVector3 preVelocity{0, 0, 0};
    btVector3 preAngular{0, 0, 0};
    bool hasTarget = false;  // a MovePosition/MoveRotation is pending
    btVector3 targetPosition{0, 0, 0};
    btQuaternion targetRotation = btQuaternion::getIdentity();
    int wheelCount = 0;
};

// One touching collider pair (a < b by id) and what the scan saw of it this step.
struct PairState {
    std::uint64_t key = 0;
    Ref<Collider> a;
    Ref<Collider> b;
    bool trigger = false;
};

// A point of a touching pair as the contact scan copied it.
struct ContactTouchPoint {
    btVector3 position;
    btVector3 normalOnB;  // from b's collider towards a's
    float distance;
    float impulse;
};

// One collider pair touching in the last step. The record pointers are valid during the scan only:
// callbacks may remove records.
struct ContactTouch {
    std::uint64_t key = 0;
    ColliderRecord* a = nullptr;  // lower id
    ColliderRecord* b = nullptr;
    bool trigger = false;
    std::vector<ContactTouchPoint> points;  // normals point from b towards a
    btVector3 relativeBA{0, 0, 0};          // velocity of b relative to a going into the step
};

class Joint;

// A joint and the constraint built for it. `inA` and `inB` are the joint's frame in each body's object frame
// (origin and axes of the object, unscaled), taken once when it is first built.
struct JointRecord {
    Joint* joint = nullptr;
    Ref<Joint> ref;
    std::size_t index = 0;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;  // in the world while set
    BodyRecord* a = nullptr;                                     // the bodies it holds (while built)
    BodyRecord* b = nullptr;
    bool needsBuild = true;
    bool framesTaken = false;
    btTransform inA = btTransform::getIdentity();
    btTransform inB = btTransform::getIdentity();
};

class PhysicsDispatcher;

struct PhysicsWorld::Impl {
    Impl(PhysicsWorld& owner, Scene* scene);
    ~Impl();

    PhysicsWorld& owner;
    Scene* scene = nullptr;  // the scene whose service this is, or nullptr
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<PhysicsDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;

    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<std::unique_ptr<JointRecord>> joints;
    std::uint32_t nextId = 1;
    bool structureDirty = true;  // some record needs building
    unsigned settingsVersion = ~0u;
    float lastDt = 0.02f;

    std::vector<PairState> pairs;  // touching at the last scan, in scan order
    std::unordered_map<std::uint64_t, std::size_t> pairIndex;
    std::vector<PairState> pendingExits;     // pairs ended by a removed collider
    std::vector<ContactTouch> touchScratch;  // reused by the contact scan
    std::unordered_map<std::uint64_t, std::size_t> touchIndexScratch;
    bool delivering = false;  // contact callbacks are running

    // Registration (called by the components).
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void ColliderChanged(Collider& c);  // shape, trigger flag or material
    void BodyChanged(Rigidbody& rb);    // settings
    void AddJoint(Joint& j);
    void RemoveJoint(Joint& j);

    // Building.
    void Flush();
    void Sync();
    BodyRecord* FindBodyFor(Collider& c);
    void BuildCollider(ColliderRecord& r);
    void BuildBody(BodyRecord& b);
    bool BuildJoint(JointRecord& j);
    void DropJoint(JointRecord& j);          // its constraint out of the world (rebuilt at the next flush)
    void DropJointsOf(const BodyRecord& b);  // before that body's Bullet object goes
    void BuildShape(ColliderRecord& r, bool forDynamicBody);
    void DetachFromBody(ColliderRecord& r);
    void RemoveObject(ColliderRecord& r);
    void RemoveBodyObject(BodyRecord& b);
    void AddObject(ColliderRecord& r);
    void PlaceOwnObject(ColliderRecord& r);
    btTransform BodyFrame(const BodyRecord& b) const;       // from the Transform
    btTransform ShapeWorld(const ColliderRecord& r) const;  // from the Transforms
    void UpdateFollowers(BodyRecord& b);
    void WakeTouching(btCollisionObject* obj);
    void EndPairsOf(ColliderRecord& r);

    // Stepping.
    void Step(float dt);
    void StepWheels(BodyRecord& b, float dt);
    void Integrate(float dt);
    void WriteBack();
    void ScanAndDeliverContacts();

    // Queries and rules.
    bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
    bool StructurallyAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
    ColliderRecord* ColliderOf(const btCollisionObject* obj, int childIndex) const;
    int LayerOf(const btCollisionObject* obj) const;
    bool QueryAccepts(const btCollisionObject* obj, int layerMask, bool hitTriggers) const;
    bool Contains(const ColliderRecord& r, const btVector3& worldPoint) const;
    btTransform WorldOfShape(const ColliderRecord& r) const;  // from Bullet
    // Bullet's ray test (btCollisionWorld::rayTest: the same broadphase walk, filter and results), with an
    // exact slab test for boxes and compounds of boxes instead of Bullet's iterative convex cast: the city
    // is made of boxes and its traffic casts thousands of rays a second. Other shapes go through Bullet's
    // own single-object test. A box that contains the ray's origin is not hit (as Bullet's cast reports
    // no usable hit from inside).
    void RayTest(const btVector3& from, const btVector3& to,
                 btCollisionWorld::RayResultCallback& result) const;
    ColliderRecord* RecordOf(const Collider& c) const { return static_cast<ColliderRecord*>(c.record_); }

    // The controller's sweep: closest blocking hit of `shape` moved from `from` to `to`, ignoring `self`.
    struct SweepHit {
        bool hit = false;
        float fraction = 1.0f;
        btVector3 normal{0, 1, 0};
        btVector3 point{0, 0, 0};
        const btCollisionObject* object = nullptr;
    };
    SweepHit Sweep(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                   const btCollisionObject* self, int layer) const;
};

}  // namespace engine
