// PhysicsWorld's joints: the Joint components and the Bullet constraints built for them.

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Registers Joint components with the physics world and turns them into Bullet constraints.
// Enabling a joint only stores a JointRecord and marks the structure dirty; BuildJoint makes the
// constraint once both bodies are in the world. DropJoint takes the constraint away but keeps the
// record and its captured frames, so the joint can be built again, while RemoveJoint ends the
// registration. The component and its record point at each other, so both links have to change
// together.
constexpr float kDegToRad = 0.0174532925f;
// In degrees. With the RO_XYZ order used in BuildJoint, the middle angle (y, swing1) is only well
// defined inside +-90, so swings stop short of that.
constexpr float kMaxSwing = 85.0f;

// The object's frame (origin and axes; scale is not part of a frame).
btTransform ObjectFrame(Transform& t) {
    return btTransform(ToBt(t.rotation()).normalized(), ToBt(t.position()));
}

// A right-handed basis with x along `primary` and y as near `secondary` as x allows.
btMatrix3x3 Basis(Vector3 primary, Vector3 secondary) {
    btVector3 x = ToBt(primary);
    // A zero axis cannot be normalized, so it falls back to x.
    if (x.length2() < 1e-10f) x = btVector3(1, 0, 0);
    x.normalize();
    btVector3 y = ToBt(secondary);
    // Removes the part of y that lies along x: for x = (1,0,0) and secondary (1,1,0) this leaves
    // (0,1,0).
    y -= x * x.dot(y);
    if (y.length2() < 1e-10f) {
        // The secondary was zero or parallel to x. The substitute is the y axis unless x nearly
        // points along it, so the second projection cannot vanish too.
        y = std::fabs(x.y()) < 0.9f ? btVector3(0, 1, 0) : btVector3(0, 0, 1);
        y -= x * x.dot(y);
    }
    y.normalize();
    btVector3 z = x.cross(y);
    // Bullet's constructor takes rows, so the axes end up as columns and the matrix maps (1,0,0)
    // to x.
    return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// The components

Joint::~Joint() {
    // The record holds a raw pointer to this joint, so it must go first. After OnDisable world_ is
    // already null and nothing is removed twice.
    if (world_) world_->impl().RemoveJoint(*this);
}

void Joint::OnEnable() {
    if (world_) return;
    Scene* scene = gameObject().scene();
    if (!scene) return;
    scene->Service<PhysicsWorld>().impl().AddJoint(*this);
}

void Joint::OnDisable() {
    if (world_) world_->impl().RemoveJoint(*this);
}

// False for an unregistered joint, and also for a registered one that has no constraint, for
// example because connectedBody is not set.
bool Joint::isHolding() const {
    if (!world_) return false;
    world_->impl().Flush();
    auto* r = static_cast<JointRecord*>(record_);
    return r && r->constraint;
}

Joint::AngularRanges HingeJoint::angularRanges() const {
    AngularRanges r;
    r.free = !useLimits;
    // Limits given the wrong way round are sorted (90 and -30 become -30..90), since BuildJoint
    // uses lower above upper to mean a free axis.
    r.min = std::min(limits.min, limits.max);
    r.max = std::max(limits.min, limits.max);
    return r;
}

Joint::AngularRanges CharacterJoint::angularRanges() const {
    AngularRanges r;
    r.secondaryAxis = swingAxis;
    r.min = std::min(lowTwistLimit, highTwistLimit);
    r.max = std::max(lowTwistLimit, highTwistLimit);
    // The swing is applied symmetrically, so only its size counts: -40 becomes 40, and 120 becomes
    // 85.
    r.swing1 = std::clamp(std::fabs(swing1Limit), 0.0f, kMaxSwing);
    r.swing2 = std::clamp(std::fabs(swing2Limit), 0.0f, kMaxSwing);
    return r;
}

// ---------------------------------------------------------------------------------------------------------
// The world's side

void PhysicsWorld::Impl::AddJoint(Joint& j) {
    auto rec = std::make_unique<JointRecord>();
    rec->joint = &j;
    rec->ref = Ref<Joint>(&j);
    rec->index = joints.size();
    j.world_ = &owner;
    // Taken before the move below; moving the unique_ptr leaves the record at the same address.
    j.record_ = rec.get();
    joints.push_back(std::move(rec));
    structureDirty = true;
}

void PhysicsWorld::Impl::RemoveJoint(Joint& j) {
    auto* r = static_cast<JointRecord*>(j.record_);
    if (!r) return;
    DropJoint(*r);
    j.world_ = nullptr;
    j.record_ = nullptr;
    std::size_t i = r->index;
    // Fills the gap with the last record: removing slot 1 of 4 moves record 3 into slot 1 and
    // updates its index. The pop then destroys the removed record, so r is dead after it.
    if (i + 1 != joints.size()) {
        std::swap(joints[i], joints.back());
        joints[i]->index = i;
    }
    joints.pop_back();
}

void PhysicsWorld::Impl::DropJoint(JointRecord& j) {
    if (j.constraint) {
        // The world keeps a raw pointer to the constraint, so it is taken out before being freed.
        world->removeConstraint(j.constraint.get());
        j.constraint.reset();
        // A sleeping body would otherwise stay where the joint held it.
        for (BodyRecord* b : {j.a, j.b})
            if (b && b->body) b->body->activate(true);
    }
    j.a = nullptr;
    j.b = nullptr;
    j.needsBuild = true;
}

// A constraint refers to its two bodies, so it has to be dropped before either of them is
// destroyed. Joints that are not built have null a and b and are passed over.
void PhysicsWorld::Impl::DropJointsOf(const BodyRecord& b) {
    for (auto& j : joints) {
        if (j->a != &b && j->b != &b) continue;
        DropJoint(*j);
        structureDirty = true;
    }
}

// Returns false, with the record unchanged, until both bodies exist, differ and are in this world.
bool PhysicsWorld::Impl::BuildJoint(JointRecord& j) {
    Joint& joint = *j.joint;
    Rigidbody* own = joint.GetComponent<Rigidbody>();
    Rigidbody* other = joint.connectedBody.get();
    if (!own || !other || own == other || own->world_ != &owner || other->world_ != &owner) return false;
    auto* a = static_cast<BodyRecord*>(own->record_);
    auto* b = static_cast<BodyRecord*>(other->record_);
    if (!a || !b || !a->body || !b->body || !a->inWorld || !b->inWorld) return false;
    const Joint::AngularRanges ranges = joint.angularRanges();
    // Captured on the first successful build only, so a rebuild restores the original relative
    // pose instead of adopting the current one.
    if (!j.framesTaken) {
        Transform& t = own->transform();
        const Vector3 at = t.position() + t.rotation() * Vector3::Scale(t.lossyScale(), joint.anchor);
        const btTransform frame(Basis(t.rotation() * joint.axis, t.rotation() * ranges.secondaryAxis),
                                ToBt(at));
        // One world frame is stored in both objects' spaces, so the joint's angles are zero in the
        // captured pose.
        j.inA = ObjectFrame(t).inverse() * frame;
        j.inB = ObjectFrame(other->transform()).inverse() * frame;
        j.framesTaken = true;
    }
    // Bullet's body frames sit at the centre of mass: the object frame shifted by comOffset.
    const btTransform comA(btQuaternion::getIdentity(), ToBt(a->comOffset));
    const btTransform comB(btQuaternion::getIdentity(), ToBt(b->comOffset));
    // With a comOffset of (0,1,0), a frame at (0,3,0) in the object sits at (0,2,0) in the body.
    auto c = std::make_unique<btGeneric6DofSpring2Constraint>(*a->body, *b->body, comA.inverse() * j.inA,
                                                              comB.inverse() * j.inB, RO_XYZ);
    // Equal limits of zero lock the three linear axes, so the anchors stay together.
    c->setLinearLowerLimit(btVector3(0, 0, 0));
    c->setLinearUpperLimit(btVector3(0, 0, 0));
    // A lower limit above the upper one leaves the axis free.
    const btVector3 lower(ranges.free ? 1.0f : ranges.min * kDegToRad, -ranges.swing1 * kDegToRad,
                          -ranges.swing2 * kDegToRad);
    const btVector3 upper(ranges.free ? -1.0f : ranges.max * kDegToRad, ranges.swing1 * kDegToRad,
                          ranges.swing2 * kDegToRad);
    c->setAngularLowerLimit(lower);
    c->setAngularUpperLimit(upper);
    // Bullet's flag means "disable collisions between the linked bodies", hence the negation.
    world->addConstraint(c.get(), !joint.enableCollision);
    a->body->activate(true);
    b->body->activate(true);
    j.constraint = std::move(c);
    j.a = a;
    j.b = b;
    j.needsBuild = false;
    return true;
}

}  // namespace engine
