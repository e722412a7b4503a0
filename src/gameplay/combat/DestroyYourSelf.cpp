/*
 * Hands the whole object, not just this component, to the engine's delayed destruction.
 */
#include "gameplay/combat/DestroyYourSelf.h"

#include "engine/core/GameObject.h"

namespace MetroSandbox {

void DestroyYourSelf::Start() {
    engine::Object::Destroy(&gameObject(), DestroyTime);
}

}  // namespace MetroSandbox
