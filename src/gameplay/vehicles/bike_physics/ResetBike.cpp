/*
 * Connects two buttons to actions on the bike that is current when the button is clicked. Both
 * actions ask the switcher anew each time, so changing bikes needs no rewiring, and both do
 * nothing without a switcher or a bike.
 */
#include "gameplay/vehicles/bike_physics/ResetBike.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "gameplay/vehicles/bike_physics/BikeSwitcher.h"
#include "gameplay/vehicles/bike_physics/MotoDynController.h"
#include "gameplay/vehicles/bike_physics/RagdollActivator.h"

namespace MotoDyn {

void ResetBike::Awake() {
    if (resetBikeButton) resetBikeButton->onClick.AddListener([this] { ResetCurrentBike(); });
    if (UnRagdollBikeButton) UnRagdollBikeButton->onClick.AddListener([this] { UnRagdollCurrentBike(); });
}

void ResetBike::ResetCurrentBike() {
    engine::GameObject* bike = bikeSwitcher ? bikeSwitcher->GetCurrentBike() : nullptr;
    if (!bike) return;
    if (auto* moto = bike->GetComponent<MotoDynController>()) {
        if (engine::Rigidbody* rb = moto->bikeReferences.BikeRb.get()) {
            // Without this the body would carry its old speed and spin away from the spawn place.
            rb->SetVelocity(engine::Vector3::zero());
            rb->SetAngularVelocity(engine::Vector3::zero());
        }
        if (engine::Transform* rotator = moto->bikeReferences.Rotator.get())
            rotator->SetLocalRotation(engine::Quaternion::identity());
    }
    // Applies to a bike without a MotoDynController too; only the stopping and turning above need
    // one.
    bike->transform().SetLocalPosition(engine::Vector3::zero());
}

void ResetBike::UnRagdollCurrentBike() {
    engine::GameObject* bike = bikeSwitcher ? bikeSwitcher->GetCurrentBike() : nullptr;
    if (!bike) return;
    if (auto* activator = bike->GetComponent<RagdollActivator>()) activator->ResetBike();
}

}  // namespace MotoDyn
