/*
 * Caches the first pooled component twice, as the interface to call and as a Ref that shows
 * whether it still exists; both are cleared first, so a failed search leaves no stale hook.
 */
#include "gameplay/combat/PoolMember.h"

#include "engine/core/GameObject.h"
#include "gameplay/combat/IPooledObject.h"

namespace MetroSandbox {

void PoolMember::FindPooled() {
    pooled = nullptr;
    pooledComponent.reset();
    for (engine::Component* c : gameObject().LiveComponents()) {
        if (auto* p = dynamic_cast<IPooledObject*>(c)) {
            pooled = p;
            pooledComponent = c;
            return;
        }
    }
}

}  // namespace MetroSandbox
