#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class Collider;

// One point of a contact between two colliders, seen from the receiving side ("this").
struct ContactPoint {
    Vector3 point;            // world position of the contact
    Vector3 normal;           // unit normal pointing from the other collider towards this one
    float separation = 0.0f;  // signed distance between the surfaces (negative: penetrating)
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

}  // namespace engine
