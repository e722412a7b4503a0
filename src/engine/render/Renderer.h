#pragma once
// The base of everything drawn from the scene (mesh renderers, line renderers): its material, shadow switches
// and drawing order. A model: the desktop front end walks Renderer::All() each frame and draws those that are
// enabled on active objects. Main thread only.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"

namespace engine {

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };
enum class LightProbeUsage { Off, BlendProbes, UseProxyVolume, CustomProvided };

class Renderer : public Component {
public:
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    LightProbeUsage lightProbeUsage = LightProbeUsage::BlendProbes;
    int sortingOrder = 0;

    Renderer();
    ~Renderer() override;

    // The material as set (possibly shared with other renderers); nullptr until one is set, when the front
    // end draws with Material::Default().
    std::shared_ptr<Material> sharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material: on first use a copy of the shared one (of the default one when none is
    // set), which then replaces it here.
    Material& material();
    // True when material() has made this renderer's own copy and it is still the one in use.
    bool hasInstanceMaterial() const { return ownsMaterial_; }

    // The axis-aligned box around what is drawn, in world space.
    virtual Bounds bounds() const = 0;

    // Every live renderer (enabled or not), in creation order.
    static std::vector<Renderer*> All();

private:
    std::shared_ptr<Material> material_;
    bool ownsMaterial_ = false;
};

}  // namespace engine
