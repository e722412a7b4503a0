/*
 * Answers a collision by dealing a person damage equal to their current health, once the driver,
 * tag and speed checks pass.
 */
#include "gameplay/vehicles/RunOver.h"

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"
#include "gameplay/player/Human.h"

namespace MetroSandbox {

void RunOver(engine::Collision& collision, bool playerDriving, float speed) {
    if (!playerDriving || !collision.gameObject) return;
    engine::GameObject& other = *collision.gameObject;
    if (!other.CompareTag("Character") && !other.CompareTag("Enemy")) return;
    // Strictly faster: a contact at exactly `speed` does nothing, and the negated test also turns
    // away NaN.
    if (!(collision.relativeVelocity.magnitude() > speed)) return;
    Human* human = other.GetComponent<Human>();
    if (!human) human = other.GetComponentInParent<Human>();
    if (human) human->GetDamage(human->Health, engine::Vector3::zero());
}

}  // namespace MetroSandbox
