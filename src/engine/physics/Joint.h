#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

// The base of the joints: a constraint of the physics world that holds the Rigidbody on the joint's object
// to `connectedBody` at a shared point, the anchor, letting them turn about it only as the kind of joint
// allows (HingeJoint, CharacterJoint). A joint takes part in its scene's physics world while it is enabled on
// an active object and both bodies are in that world; a joint whose own object has no Rigidbody, or whose
// connected body is missing or destroyed, holds nothing.
//
// Geometry is read when the joint joins the world (on enable) and fixed from then on: the anchor
// (`anchor`, a local point of the joint's object, scaled with it) and the joint's axes (`axis`, and for the
// character joint `swingAxis`, local directions of the joint's object) are taken in both bodies' frames as
// they stand at that moment, so the bodies keep the relative pose they had then. To change the geometry,
// switch the joint off and on again. The joint survives its bodies being rebuilt (a mass or collider change).
//
// With `enableCollision` false (the default) the two bodies do not collide with each other. Main thread only.
class Joint : public Component {
public:
    Ref<Rigidbody> connectedBody;
    Vector3 anchor = Vector3::zero();
    Vector3 axis = Vector3::right();
    bool enableCollision = false;

    ~Joint() override;

    // True while the physics world holds the bodies by this joint.
    bool isHolding() const;

    void OnEnable() override;
    void OnDisable() override;

    // What the physics world builds for a joint: the turning ranges about its three axes (degrees, from
    // the pose the bodies had when the joint was made): `axis` (min..max), `secondaryAxis` (-swing1..swing1)
    // and their cross product (-swing2..swing2). A range of 0..0 locks that turn; `free` leaves `axis` free.
    struct AngularRanges {
        Vector3 secondaryAxis = Vector3::up();
        bool free = false;
        float min = 0.0f, max = 0.0f;
        float swing1 = 0.0f, swing2 = 0.0f;
    };
    virtual AngularRanges angularRanges() const = 0;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    void* record_ = nullptr;
};

}  // namespace engine
