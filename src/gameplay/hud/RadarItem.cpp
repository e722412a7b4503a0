/*
 * Registers its object in Start, since RadarSystem publishes itself in Awake.
 */
#include "gameplay/hud/RadarItem.h"

#include "gameplay/hud/RadarSystem.h"

namespace MetroSandbox {

void RadarItem::Start() {
    if (RadarSystem* radar = RadarSystem::Instance.get()) radar->AddTarget(this);
}

}  // namespace MetroSandbox
