#pragma once
// MotoDynBikePrefab: the template of the motorbike a parked bike turns into (InteractionObject::Bike): the
// drawn bike (BikeModel) on MotoDynController's rigid body, with its input (BikeInputProvider), a rider model
// for every character of the roster posed by BikerAnimationController through its rig, the follow camera,
// the engine, gear and skid sounds, the skid marks and tire smoke, the crash ragdolls (RagdollActivator) and
// the getting-off point beside it. Tune() holds the ride's tuning for the city's streets.
//
// The layout under the bike's root (which stays upright and turns only about world up):
//   Collider                   the capsule along the bike, its nose a little up
//   Rotator                    aligned to the ground
//     Wheelie                  pitch pivot at the rear wheel's contact
//       Lean                   roll pivot on the ground under the bike
//         Model                the drawn bike; the wheels hang from their mounts, the front from the fork
//         SteeringInput        the steering pivot the ride model turns (the fork follows a share of it)
//         Rider_<i>            a rider model with its rig and targets
//         Poses                the authored rider poses
//   BikeCamera                 the follow camera (it leaves the bike when made)
//   GetOutPoint                where the player gets off, on the bike's left
// Main thread only.

#include <memory>

#include "engine/core/Prefab.h"
#include "engine/math/Color.h"

namespace MetroSandbox {
struct CharacterRoster;
}

namespace MotoDyn {

class MotoDynController;

class MotoDynBikePrefab {
public:
    static constexpr float kWheelRadius = 0.32f;  // BikeModel's wheels
    static constexpr float kRearAxleZ = -0.725f;
    static constexpr float kMass = 200.0f;

    // A bike in `paint`; riders for each character of `roster` (the shipped roster when null).
    static engine::Prefab Make(const engine::Color& paint,
                               std::shared_ptr<const MetroSandbox::CharacterRoster> roster = nullptr);
    // The city tuning: speeds, turning, lean, gears, curves and sounds' pitch range.
    static void Tune(MotoDynController& bike);
    // Height of the wheel mounts above the ground at rest (the suspension's equilibrium with this tuning).
    static float RestMountHeight(const MotoDynController& bike);
};

}  // namespace MotoDyn
