#pragma once
// Private helpers shared by the files of HeroController (HeroController.cpp and the Hero*.cpp files beside
// it). Not for use outside the player folder.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace MetroSandbox::hero_parts {

// The animation layer that carries the pistol-aiming pose (weight 1 while shooting, 0 otherwise).
inline constexpr int kAimLayer = 2;

inline void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace MetroSandbox::hero_parts
