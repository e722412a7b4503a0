/*
 * Assembles weapons from primitive parts under a grip and hands them back switched off. Both
 * builders make a root node first, hang the parts on it in the root's own space, and deactivate
 * the root last, so a caller shows or hides the whole weapon through one object. A pistol also
 * returns its muzzle transform and flash.
 */
#include "gameplay/models/WeaponModels.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "gameplay/models/Effects.h"
#include "gameplay/models/ModelKit.h"

namespace MetroSandbox {

using engine::Color;
using engine::PrimitiveType;
using engine::Quaternion;
using engine::Vector3;
using Look = ModelKit::Look;

engine::GameObject* WeaponModels::BuildBat(engine::Transform& grip) {
    engine::GameObject* bat = ModelKit::Node(grip, "BaseballBat", Vector3::zero());
    const Look wood{Color(0.72f, 0.52f, 0.3f, 1.0f)};
    const Look tape{Color(0.1f, 0.1f, 0.1f, 1.0f)};
    // Along +Z: the taped handle in the fist, then the barrel widening to its end.
    const Quaternion alongZ = Quaternion::Euler(90, 0, 0);
    // The quarter turn about X lays a part's own Y along the bat, so the middle scale figure sets
    // its length and the outer two its thickness. Thickness grows from 0.035 at the handle through
    // 0.045 to 0.068 at the barrel.
    ModelKit::Part(bat->transform(), "Handle", PrimitiveType::Cylinder, {0, 0, 0.08f},
                   {0.035f, 0.12f, 0.035f}, tape, alongZ);
    ModelKit::Part(bat->transform(), "Knob", PrimitiveType::Cylinder, {0, 0, -0.045f}, {0.05f, 0.01f, 0.05f},
                   wood, alongZ);
    ModelKit::Part(bat->transform(), "Taper", PrimitiveType::Cylinder, {0, 0, 0.32f}, {0.045f, 0.13f, 0.045f},
                   wood, alongZ);
    ModelKit::Part(bat->transform(), "Barrel", PrimitiveType::Capsule, {0, 0, 0.62f}, {0.068f, 0.22f, 0.068f},
                   wood, alongZ);
    bat->SetActive(false);
    return bat;
}

// The 70 degree tilt about X sends the pistol's +Z to about (0, -0.94, 0.34) in the grip's space,
// mostly down its -Y.
PistolParts WeaponModels::BuildPistol(engine::Transform& grip, WeaponType type) {
    // The clamp keeps the index inside the six finishes: a type below Pistol1 builds the first
    // pistol, one past the sixth builds the last.
    const int n = std::clamp(static_cast<int>(type) - static_cast<int>(WeaponType::Pistol1), 0, 5);
    // Bigger and heavier from the first to the last; each its own finish.
    static const Color finishes[6] = {{0.15f, 0.15f, 0.16f, 1}, {0.55f, 0.56f, 0.58f, 1},
                                      {0.2f, 0.17f, 0.12f, 1},  {0.12f, 0.14f, 0.12f, 1},
                                      {0.7f, 0.62f, 0.3f, 1},   {0.08f, 0.08f, 0.09f, 1}};
    // Size runs from 1.0 to 1.6 and barrel length from 0.16 to 0.335. They are separate factors,
    // so length more than doubles while thickness grows by 60 percent.
    const float size = 1.0f + 0.12f * static_cast<float>(n);
    const float barrel = 0.16f + 0.035f * static_cast<float>(n);
    PistolParts parts;
    // The pistol's own +Z runs along the forearm (the grip's -Y), its handle in the fist.
    engine::GameObject* pistol =
        ModelKit::Node(grip, "Pistol" + std::to_string(n + 1), Vector3::zero(), Quaternion::Euler(70, 0, 0));
    const Look metal{finishes[n]};
    const Look handle{ModelKit::Shade(finishes[n], 0.6f)};
    engine::Transform& t = pistol->transform();
    ModelKit::Part(t, "Slide", PrimitiveType::Cube, {0, 0.05f * size, barrel * 0.4f},
                   {0.035f * size, 0.045f * size, barrel}, metal);
    ModelKit::Part(t, "Handle", PrimitiveType::Cube, {0, -0.005f * size, 0.0f},
                   {0.03f * size, 0.1f * size, 0.045f * size}, handle, Quaternion::Euler(-15, 0, 0));
    ModelKit::Part(t, "Guard", PrimitiveType::Cube, {0, 0.015f * size, 0.045f * size},
                   {0.012f * size, 0.02f * size, 0.04f * size}, handle);
    if (n >= 3) {  // the big ones have a longer barrel under the slide
        ModelKit::Part(t, "Barrel", PrimitiveType::Cylinder, {0, 0.035f * size, barrel * 0.75f},
                       {0.022f * size, barrel * 0.3f, 0.022f * size}, metal, Quaternion::Euler(90, 0, 0));
    }
    // The firing point shares the slide's height and moves out with the barrel: z is 0.157 on the
    // first pistol and 0.318 on the last.
    engine::GameObject* muzzle = ModelKit::Node(t, "FiringPoint", {0, 0.05f * size, barrel * 0.92f + 0.01f});
    parts.root = pistol;
    parts.firingPoint = &muzzle->transform();
    parts.muzzleFlash = Effects::AddMuzzleFlash(muzzle->transform());
    pistol->SetActive(false);
    return parts;
}

}  // namespace MetroSandbox
