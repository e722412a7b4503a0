#pragma once
// Scene-wide look: the sky material (drawn behind everything by cameras that clear to the sky), ambient light
// and fog. A model the desktop front end reads. Main thread only.

#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Material.h"

namespace engine {

class RenderSettings {
public:
    // Never null: a default sky material ("Skybox", float "_Rotation" 0) until one is set; setting nullptr
    // restores a fresh default.
    static std::shared_ptr<Material> skybox();
    static void SetSkybox(std::shared_ptr<Material> material);

    static Color ambientLight();
    static void SetAmbientLight(const Color& color);

    static bool fog();
    static void SetFog(bool enabled);
    static Color fogColor();
    static void SetFogColor(const Color& color);
    // Exponential fog density per metre (at least 0).
    static float fogDensity();
    static void SetFogDensity(float density);

    static void Reset();
};

}  // namespace engine
