#pragma once
// IPooledObject: a component of a pooled object that must be reset when the object pool hands the object out
// again. GenericObjectPool calls OnObjectSpawn() on every copy it hands out (a reused one and a fresh one
// alike), after placing and activating it; the shooter then writes its own values on top. Main thread only.

namespace MetroSandbox {

class IPooledObject {
public:
    virtual ~IPooledObject() = default;
    virtual void OnObjectSpawn() = 0;
};

}  // namespace MetroSandbox
