#pragma once
// Helpers shared by the enemy and civilian controllers. Private to the combat folder. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {
class AudioClip;
class NavMeshAgent;
class Transform;
}  // namespace engine

namespace MetroSandbox {

class HeroController;

namespace npc {

using Clip = std::shared_ptr<const engine::AudioClip>;

// The player while it is in the scene on foot: HeroController::instance when its object is active. A player
// who drives a car or a bike is switched off and counts as absent, so that nobody fights the spot where it
// got in.
HeroController* LivePlayer();

// Distance along the ground (x and z only): how near a walker on the mesh is to a point, whatever the height
// of the mesh under its feet.
float GroundDistance(const engine::Vector3& a, const engine::Vector3& b);

// Turns `self` towards `point` on the horizontal plane: at once with t >= 1, else by the fraction t of the
// way.
void TurnTowards(engine::Transform& self, const engine::Vector3& point, float t);

// Whether the player standing within `reach` metres of `self` (along the ground) holds no live character to
// swing at: nothing, or a body. The player's interaction picks a character up only when its trigger is
// entered, so one who fights several at once would be left facing the rest with nothing to hit once the
// first falls; an attacker in reach then shows itself again (its reach trigger off for a physics step and
// on).
bool PlayerNeedsTarget(const HeroController& player, const engine::Transform& self, float reach);

// An agent that takes commands now: enabled on an active object and on the mesh. Commands to any other are
// skipped here rather than sent (the engine would refuse them with a warning).
engine::NavMeshAgent* Commandable(engine::NavMeshAgent* agent);

// A clip picked uniformly from `clips`; nullptr for an empty list (or an empty entry), with one warning
// naming `owner` and `list` the first time (`warnedBit` of `warned` records it).
Clip PickClip(const std::vector<Clip>& clips, std::uint32_t& warned, std::uint32_t warnedBit,
              const std::string& owner, const char* list);

}  // namespace npc
}  // namespace MetroSandbox
