#pragma once
// PoolMember: the pool's own mark on every copy it makes (private to the combat folder). It records which
// pool and tag the copy belongs to, whether it waits in its queue, when it was last handed out, and its
// IPooledObject component, found once when the copy is made, so that handing it out needs no search.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace MetroSandbox {

class GenericObjectPool;
class IPooledObject;

class PoolMember : public engine::Component {
public:
    engine::Ref<GenericObjectPool> owner;
    int tagIndex = -1;                               // index of its tag in the owner's queues
    bool queued = false;                             // idle in its queue
    bool out = false;                                // handed out and not taken back
    std::uint64_t spawnSerial = 0;                   // order of the last hand-out (0: never handed out)
    engine::Ref<engine::Component> pooledComponent;  // the component behind `pooled`
    IPooledObject* pooled = nullptr;                 // valid while pooledComponent is

    // Finds the object's IPooledObject component (the first one).
    void FindPooled();
    // The reset hook, or nullptr when the object has none (or it was removed).
    IPooledObject* Pooled() const { return pooledComponent ? pooled : nullptr; }
};

}  // namespace MetroSandbox
