#pragma once
// The sun's shadow map: one depth texture holding up to four cascades side by side (an atlas of 1, 2 or 2 x 2
// tiles), each an orthographic view along the sunlight that covers one slice of the camera's view up to the
// shadow distance. Near slices are small (sharp shadows by the player), far ones large.
//
// Fit() places the cascades for a camera: the slices split the distance between a logarithmic and an even
// spacing; each slice's bounding sphere sets a square box, snapped to whole texels in the light's axes so
// that shadows do not shimmer as the camera moves; the box reaches kCasterReach metres towards the sun, so
// tall buildings outside the view still cast into it. worldToAtlas maps a world point straight to the
// atlas's texture coordinates and depth (0..1), the form the lit shader samples with.
//
// Needs a current OpenGL 3.3 context from Configure to destruction. Main thread only.

#include <array>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/Frustum.h"

namespace engine {
class Camera;
}

namespace desktop {

class ShadowMap {
public:
    static constexpr int kMaxCascades = 4;
    static constexpr int kMaxAtlasSize = 4096;
    static constexpr float kCasterReach = 80.0f;  // metres towards the sun beyond each cascade's box

    struct Cascade {
        engine::Matrix4x4 worldToClip;   // for drawing the casters
        engine::Matrix4x4 worldToAtlas;  // for sampling
        engine::Frustum volume;          // what the cascade's box holds, casters included
        float farDistance = 0.0f;        // metres from the camera where the cascade ends
        float texelWorld = 0.0f;         // metres covered by one texel
        int x = 0, y = 0, size = 0;      // the tile in the atlas, pixels
    };

    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // (Re)allocates the atlas for `cascades` tiles (1, 2 or 4) of `tileSize` pixels, shrunk to fit
    // kMaxAtlasSize and the device's limit; keeps the texture when nothing changed. False when the device
    // refused the frame buffer (shadows are then off).
    bool Configure(int tileSize, int cascades);
    // Places the cascades for `camera`, the sunlight travelling along `sunDirection` (normalised), covering
    // the view up to `shadowDistance` metres.
    void Fit(const engine::Camera& camera, const engine::Vector3& sunDirection, float shadowDistance);

    // Linear filtering of the comparison (soft edges) or the nearest texel (hard ones); changed only when
    // it differs.
    void SetSoft(bool soft);

    int cascadeCount() const { return cascades_; }
    const Cascade& cascade(int i) const { return cascade_[static_cast<std::size_t>(i)]; }
    unsigned texture() const { return texture_; }
    unsigned framebuffer() const { return fbo_; }
    int atlasWidth() const { return width_; }
    int atlasHeight() const { return height_; }

private:
    void Release();

    unsigned texture_ = 0;
    unsigned fbo_ = 0;
    int width_ = 0;
    int height_ = 0;
    int tile_ = 0;
    int cascades_ = 0;
    bool soft_ = true;
    std::array<Cascade, kMaxCascades> cascade_{};
};

}  // namespace desktop
