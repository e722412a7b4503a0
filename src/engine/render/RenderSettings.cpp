/*
 * Stores the sky, ambient light and fog in one process-wide state that the accessors read and
 * write directly. Reset replaces it whole with the initial values.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/ResetHooks.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Builds a new material per call, so edits made to an earlier default do not survive a reset.
std::shared_ptr<Material> DefaultSky() {
    auto sky = std::make_shared<Material>("Skybox", "Skybox/Procedural");
    sky->SetFloat("_Rotation", 0.0f);
    return sky;
}

struct RenderSettingsState {
    std::shared_ptr<Material> skybox = DefaultSky();
    Color ambient{0.21f, 0.23f, 0.26f, 1.0f};
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;
};

// Constructed on first use, default sky included.
RenderSettingsState& State() {
    static RenderSettingsState state;
    return state;
}

}  // namespace

std::shared_ptr<Material> RenderSettings::skybox() {
    return State().skybox;
}
void RenderSettings::SetSkybox(std::shared_ptr<Material> material) {
    // Keeps the pointer non-null, so callers of skybox() need no check.
    State().skybox = material ? std::move(material) : DefaultSky();
}
Color RenderSettings::ambientLight() {
    return State().ambient;
}
void RenderSettings::SetAmbientLight(const Color& color) {
    State().ambient = color;
}
bool RenderSettings::fog() {
    return State().fog;
}
void RenderSettings::SetFog(bool enabled) {
    State().fog = enabled;
}
Color RenderSettings::fogColor() {
    return State().fogColor;
}
void RenderSettings::SetFogColor(const Color& color) {
    State().fogColor = color;
}
float RenderSettings::fogDensity() {
    return State().fogDensity;
}
void RenderSettings::SetFogDensity(float density) {
    // NaN or infinity leaves the old density in place; -0.5 is stored as 0.
    if (std::isfinite(density)) State().fogDensity = std::max(0.0f, density);
}
void RenderSettings::Reset() {
    State() = RenderSettingsState{};
}

// Back to the defaults between test worlds (engine/core/ResetHooks.h).
const ResetHooks::Registrar kResetHook("RenderSettings", &RenderSettings::Reset);

}  // namespace engine
