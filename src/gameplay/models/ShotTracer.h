#pragma once
// What a shot looks like beyond the muzzle flash: on a pistol with a FireScript, every shot fired (the
// script's shot count rising) draws a brief tracer from the muzzle to where the shot lands and raises
// sparks and dust there. The shot goes where the main camera looks (its centre, past the shooter), or
// along the muzzle when there is no camera; `layerMask` says what it can land on (by default everything but
// the shooter's own layer when that is not the default layer). Nothing is damaged here: damage is the
// weapon's and the bullet's business.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class LineRenderer;
class Transform;
}  // namespace engine

namespace MetroSandbox {

class FireScript;

class ShotTracer : public engine::Component {
public:
    static constexpr int kAllButOwnLayer =
        0;  // layerMask default: everything a ray hits but this object's layer

    engine::Ref<FireScript> weapon;  // the FireScript on this object when not set
    engine::Ref<engine::Transform> muzzle;
    int layerMask = kAllButOwnLayer;
    float range = 120.0f;         // metres
    float tracerSeconds = 0.06f;  // how long the tracer shows
    bool showImpacts = true;

    void Start() override;
    void Update() override;

    // Shots seen so far (tests).
    int shotsShown() const { return shown_; }
    // The point the last shot landed at, and whether it hit anything.
    const engine::Vector3& lastImpact() const { return lastImpact_; }
    bool lastShotHit() const { return lastHit_; }

private:
    void Show();
    int seen_ = 0;
    int shown_ = 0;
    float tracerLeft_ = 0.0f;
    engine::Ref<engine::LineRenderer> tracer_;
    engine::Vector3 lastImpact_;
    bool lastHit_ = false;
};

}  // namespace MetroSandbox
