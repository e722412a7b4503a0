/*
 * Advances the skybox rotation by frame time and wraps it: from 359.9, a 0.4 s frame gives 360.1,
 * stored as about 0.1.
 */
#include "gameplay/hud/DayNightManager.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSettings.h"

namespace MetroSandbox {

void DayNightManager::Update() {
    auto sky = engine::RenderSettings::skybox();
    if (!sky) return;
    const float turned = sky->GetFloat("_Rotation") + engine::Time::deltaTime * kDegreesPerSecond;
    sky->SetFloat("_Rotation", engine::Mathf::Repeat(turned, 360.0f));
}

}  // namespace MetroSandbox
