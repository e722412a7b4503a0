/*
 * Gives the enemy and civilian controllers one shared answer to whom to fight, how far off they
 * are and whether an order can be carried out. The functions keep no state of their own; PickClip
 * records its warning in the caller's bit mask.
 */
#include "gameplay/combat/NpcParts.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/player/Human.h"

namespace MetroSandbox::npc {

HeroController* LivePlayer() {
    HeroController* hero = HeroController::instance.get();
    return hero && hero->gameObject().activeInHierarchy() ? hero : nullptr;
}

// An item that is not a Human counts as no target, as does a Human at 0 health. The attacker
// itself being held gives false, since it has no need to show itself again.
bool PlayerNeedsTarget(const HeroController& player, const engine::Transform& self, float reach) {
    if (GroundDistance(player.transform().position(), self.position()) > reach) return false;
    const engine::GameObject* item = player.InteractedItem.get();
    if (item == &self.gameObject()) return false;
    const Human* human = item ? item->GetComponent<Human>() : nullptr;
    return !human || human->Health <= 0;
}

float GroundDistance(const engine::Vector3& a, const engine::Vector3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

void TurnTowards(engine::Transform& self, const engine::Vector3& point, float t) {
    engine::Vector3 flat = point - self.position();
    flat.y = 0.0f;
    // A point straight above or below, or within 1 mm, gives no heading, so the rotation is kept.
    if (flat.sqrMagnitude() < 1e-6f) return;
    const engine::Quaternion look = engine::Quaternion::LookRotation(flat);
    self.SetRotation(t >= 1.0f ? look : engine::Quaternion::Slerp(self.rotation(), look, t));
}

engine::NavMeshAgent* Commandable(engine::NavMeshAgent* agent) {
    if (!agent || !agent->isActiveAndEnabled() || !agent->isOnNavMesh()) return nullptr;
    return agent;
}

Clip PickClip(const std::vector<Clip>& clips, std::uint32_t& warned, std::uint32_t warnedBit,
              const std::string& owner, const char* list) {
    if (clips.empty()) {
        if (!(warned & warnedBit))
            engine::Debug::LogWarning(owner + ": " + list + " is empty; the sound is skipped");
        warned |= warnedBit;
        return nullptr;
    }
    // Both ends of the integer Range are included, hence size - 1: three clips draw 0, 1 or 2.
    return clips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(clips.size()) - 1))];
}

}  // namespace MetroSandbox::npc
