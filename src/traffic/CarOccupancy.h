#pragma once
// CarOccupancy: the traffic cars inside a trigger volume, kept from its enter and exit contacts. A car is
// counted by its colliders (a car of several boxes is inside while any of them is); a collider destroyed or
// switched off inside the volume gets no exit contact, so it is dropped when the volume is next asked.
// Used by the spawner (spawn only into an empty volume) and the checker (close its lines while a car is
// inside). Main thread only.

#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class Collider;
}

class CarAIController;

class CarOccupancy {
public:
    // A collider entered / left the volume; false (and nothing kept) when it is not a traffic car's.
    bool Enter(engine::Collider& collider);
    bool Exit(engine::Collider& collider);
    // Counts a car as inside at once (one just made in the volume, before physics reports it).
    void Add(CarAIController& car);
    // Whether a live traffic car is inside; drops what is gone.
    bool Occupied();
    // Live colliders inside (after dropping what is gone).
    int Count();
    void Clear() { inside_.clear(); }

private:
    void Prune();
    std::vector<engine::Ref<engine::Collider>> inside_;
};
