/*
 * Translates a roster profile into the look of one of two body builders, then copies their
 * differing results into one common CharacterModelParts. Weapons come last because they hang from
 * the grip that the body supplies, and the same weapon code serves both kinds of body.
 */
#include "gameplay/models/CharacterModel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "gameplay/models/DinosaurModel.h"
#include "gameplay/models/HumanoidModel.h"
#include "gameplay/models/ShotTracer.h"
#include "gameplay/player/CharacterRoster.h"

namespace MetroSandbox {

using engine::Color;

CharacterModelParts CharacterModel::Build(engine::GameObject& body, const CharacterProfile& profile) {
    const CharacterBody& b = profile.body;
    // Fewer than three values fall back to light grey; a missing fourth value means opaque.
    const Color color = b.color.size() >= 3 ? Color(b.color[0], b.color[1], b.color[2],
                                                    b.color.size() > 3 ? b.color[3] : 1.0f)
                                            : Color(0.8f, 0.8f, 0.8f, 1.0f);
    CharacterModelParts parts;
    // Any other kind, even an unknown one, becomes a person.
    if (profile.kind == "dinosaur") {
        DinosaurLook look;
        look.height = b.height;
        look.length = b.length;
        look.width = b.width;
        look.legs = b.legs;
        look.color = color;
        const DinosaurParts d = DinosaurModel::Build(body, look);
        parts.model = d.root;
        parts.skeleton = d.skeleton;
        parts.grip = d.grip;
        parts.leftFoot = d.leftFoot;
        parts.rightFoot = d.rightFoot;
        // Null for a two-legged dinosaur, as for a person.
        parts.extraLeftFoot = d.leftFrontFoot;
        parts.extraRightFoot = d.rightFrontFoot;
    } else {
        HumanoidLook look;
        look.height = b.height;
        // A width of 0.5 is build 1; 0.6 gives 1.2, and 0.9 would give 1.8 but stops at 1.4.
        look.build = std::clamp(b.width / 0.5f, 0.8f, 1.4f);
        look.shirt = color;
        look.trousers = Color(0.16f, 0.18f, 0.24f, 1.0f);
        look.hairStyle = HumanoidLook::Hair::Short;
        const HumanoidParts h = HumanoidModel::Build(body, look);
        parts.model = h.root;
        parts.skeleton = h.skeleton;
        parts.grip = h.grip;
        parts.leftFoot = h.leftFoot;
        parts.rightFoot = h.rightFoot;
    }
    // Without a grip the bat stays null and the pistols stay empty.
    if (parts.grip == nullptr) return parts;
    parts.bat = WeaponModels::BuildBat(*parts.grip);
    for (int k = 0; k < 6; ++k) {
        PistolParts& pistol = parts.pistols[static_cast<std::size_t>(k)];
        // Relies on the six pistol types being consecutive in WeaponType, starting at Pistol1.
        pistol = WeaponModels::BuildPistol(
            *parts.grip, static_cast<WeaponType>(static_cast<int>(WeaponType::Pistol1) + k));
        auto* tracer = pistol.root->AddComponent<ShotTracer>();
        tracer->muzzle = pistol.firingPoint;
    }
    return parts;
}

}  // namespace MetroSandbox
