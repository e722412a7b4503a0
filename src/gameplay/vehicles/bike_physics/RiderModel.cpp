/*
 * Turns a character's stored body data into a drawn model by filling in the look of either the
 * dinosaur or the humanoid builder. Any kind other than "dinosaur" gives a person, and the caller
 * gets the model's root and skeleton back.
 */
#include "gameplay/vehicles/bike_physics/RiderModel.h"

#include <algorithm>

#include "gameplay/models/DinosaurModel.h"
#include "gameplay/models/HumanoidModel.h"
#include "gameplay/player/CharacterRoster.h"

namespace MotoDyn {

RiderParts RiderModel::Build(engine::GameObject& parent, const MetroSandbox::CharacterProfile& profile) {
    const MetroSandbox::CharacterBody& b = profile.body;
    // Fewer than three colour values give light grey; values past the third are ignored.
    const engine::Color color = b.color.size() >= 3 ? engine::Color(b.color[0], b.color[1], b.color[2], 1.0f)
                                                    : engine::Color(0.8f, 0.8f, 0.8f, 1.0f);
    RiderParts parts;
    if (profile.kind == "dinosaur") {
        MetroSandbox::DinosaurLook look;
        look.height = b.height;
        look.length = b.length;
        look.width = b.width;
        look.legs = b.legs;
        look.color = color;
        const MetroSandbox::DinosaurParts d = MetroSandbox::DinosaurModel::Build(parent, look);
        parts.model = d.root;
        parts.skeleton = d.skeleton;
        parts.human = false;
    } else {
        MetroSandbox::HumanoidLook look;
        look.height = b.height;
        // A width of 0.5 is the normal build of 1. Width 0.6 gives 1.2, while 0.3 would give 0.6
        // and is held at 0.8.
        look.build = std::clamp(b.width / 0.5f, 0.8f, 1.4f);
        look.shirt = color;
        look.trousers = engine::Color(0.16f, 0.18f, 0.24f, 1.0f);
        look.hairStyle = MetroSandbox::HumanoidLook::Hair::Short;
        look.longSleeves = true;
        const MetroSandbox::HumanoidParts h = MetroSandbox::HumanoidModel::Build(parent, look);
        parts.model = h.root;
        parts.skeleton = h.skeleton;
    }
    return parts;
}

}  // namespace MotoDyn
