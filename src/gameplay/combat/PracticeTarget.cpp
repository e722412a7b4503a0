/*
 * Assembles a shooting target from two objects: a root that holds health, the solid capsule and
 * the hit reaction, and a child figure that holds the drawn person and its Animator. Bullets thus
 * meet a simple fixed shape while the figure moves separately. The returned Human belongs to the
 * root.
 */
#include "gameplay/combat/PracticeTarget.h"

#include <functional>
#include <utility>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/storage/Resources.h"
#include "gameplay/models/HitReaction.h"
#include "gameplay/models/HumanoidModel.h"
#include "gameplay/player/Human.h"

namespace MetroSandbox {

Human* PracticeTarget::Build(engine::Scene& scene, engine::GameObject* parent, std::string name,
                             const engine::Vector3& feet, float yaw, int health, const engine::Color& shirt) {
    engine::GameObject* target = scene.CreateGameObject(name);
    if (parent) target->transform().SetParent(&parent->transform(), false);
    // Set in world space after parenting, so feet and yaw hold whatever the parent's pose.
    target->transform().SetPositionAndRotation(feet, engine::Quaternion::Euler(0.0f, yaw, 0.0f));
    target->tag = "Enemy";
    auto* human = target->AddComponent<Human>();
    human->Health = health;
    auto* body = target->AddComponent<engine::CapsuleCollider>();
    body->SetRadius(0.3f);
    body->SetHeight(1.8f);
    // Half the height of 1.8, which puts the capsule's lower end at the feet.
    body->SetCenter({0.0f, 0.9f, 0.0f});
    engine::GameObject* figure = scene.CreateGameObject(name + "_Figure");
    figure->transform().SetParent(&target->transform(), false);
    // The name seeds the look, so targets with different names vary while the same name gives the
    // same person within a run. The shirt is then replaced by the caller's colour.
    HumanoidLook look = HumanoidLook::Varied(static_cast<std::uint32_t>(std::hash<std::string>{}(name)),
                                             HumanoidLook::Role::Enemy);
    look.shirt = shirt;
    const HumanoidParts person = HumanoidModel::Build(*figure, look);
    // A missing controller resource leaves the figure without an Animator; the target is still
    // built and can be hit.
    if (auto text = engine::Resources::LoadText("animation/Bystander"))
        figure->AddComponent<engine::Animator>(
            engine::AnimatorController::Load(*text, "animation/Bystander"));
    auto* reaction = target->AddComponent<HitReaction>();
    // The reaction moves the person's root when the model has one, otherwise the whole figure.
    reaction->body = person.root ? &person.root->transform() : &figure->transform();
    return human;
}

}  // namespace MetroSandbox
