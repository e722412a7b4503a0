#pragma once
// One selectable character: its body in the scene, its animation set and feet, and its camera and growth
// values. HeroController::Characters holds one per character, indexed by the stored selection
// ("SelectedCharacter"); exactly the selected body is active. The records are built by the scene from the
// character roster (CharacterRoster) and refer to scene objects through Refs.

#include <memory>
#include <string>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/Avatar.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace MetroSandbox {

class CharacterWeaponSelector;

struct Characters {
    engine::Ref<engine::GameObject> Player;  // the body
    std::shared_ptr<const engine::AnimatorController> animcontroller;
    std::shared_ptr<const engine::Avatar> mask;
    engine::Ref<engine::Transform> LeftFootPoint;
    engine::Ref<engine::Transform> RightFootPoint;
    engine::Ref<engine::Transform> ExtraLeftFootPoint;   // four-legged characters only
    engine::Ref<engine::Transform> ExtraRightFootPoint;  // four-legged characters only
    float CameraDistance = 4.0f;                         // metres
    float CameraHeight = 1.5f;                           // metres
    float scaleIncreasePerMeat = 0.1f;
    float maxScale = 2.0f;
    float defaultscale = 1.0f;
    float minCameraDistance = 4.0f;  // at defaultscale
    float maxCameraDistance = 8.0f;  // at maxScale
    float minCameraHeight = 1.5f;
    float maxCameraHeight = 3.5f;
    engine::Ref<CharacterWeaponSelector> weaponselector;  // may be empty
};

}  // namespace MetroSandbox
