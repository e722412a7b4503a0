#pragma once
// Human: the base of every damageable character (enemies, civilians, training dummies). `Health` is set by
// the scene; `TotalHealth` takes its value on the first frame. Derived classes override GetDamage.

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace MetroSandbox {

class Human : public engine::Component {
public:
    int Health = 100;
    int TotalHealth = 0;

    void Start() override;
    // Lowers Health by DamagePower, never below 0. `point` is the direction or place of the blow (the
    // attacker's forward direction for a bat swing).
    virtual void GetDamage(int DamagePower, engine::Vector3 point);
};

}  // namespace MetroSandbox
