#pragma once
// Private to engine/physics: the collision dispatcher that applies the engine's pair rules (PhysicsWorld.h).

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

class PhysicsDispatcher : public btCollisionDispatcher {
public:
    PhysicsDispatcher(btCollisionConfiguration* config, const PhysicsWorld::Impl& impl)
        : btCollisionDispatcher(config), impl_(impl) {
        setNearCallback(&PhysicsDispatcher::NearCallback);
    }

    // Kinematic and static parties meet when a trigger is involved; the collision matrix applies to all.
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;

private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
    const PhysicsWorld::Impl& impl_;
};

}  // namespace engine
