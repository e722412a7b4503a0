/*
 * Allocates the depth atlas and computes the matrices for drawing into it and sampling from it;
 * drawing the casters is left to the caller, who reads the frame buffer and the cascades through
 * the getters. Configure has to succeed before Fit does anything, because it sets the cascade
 * count and the tile rectangles that Fit reads. Fit has to run again after a change of camera, sun
 * or atlas layout, or the stored matrices no longer match. Release returns the object to its empty
 * state, in which the count is zero and Fit returns at once.
 */
#include "app/desktop/ShadowMap.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"

namespace desktop {

using engine::Matrix4x4;
using engine::Vector3;

ShadowMap::~ShadowMap() {
    Release();
}

// The zeroed names make a second call harmless and force the next Configure to allocate, since its
// early return needs a non-zero texture.
void ShadowMap::Release() {
    if (fbo_ != 0) glDeleteFramebuffers(1, &fbo_);
    if (texture_ != 0) glDeleteTextures(1, &texture_);
    fbo_ = texture_ = 0;
    width_ = height_ = tile_ = cascades_ = 0;
}

bool ShadowMap::Configure(int tileSize, int cascades) {
    // Only full grids are allowed: a request for 3 becomes 2, and anything below 2 becomes 1.
    cascades = cascades >= 4 ? 4 : (cascades >= 2 ? 2 : 1);
    const int columns = cascades > 1 ? 2 : 1;
    const int rows = cascades > 2 ? 2 : 1;
    GLint deviceMax = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &deviceMax);
    const int limit = std::min(kMaxAtlasSize, deviceMax > 0 ? static_cast<int>(deviceMax) : 2048);
    // The cap is per tile: with a limit of 4096 and two columns, a request for 4096 becomes 2048.
    // There are never more rows than columns, so the height fits too.
    tileSize = std::clamp(tileSize, 64, limit / columns);
    if (texture_ != 0 && tileSize == tile_ && cascades == cascades_) return true;
    Release();

    // Agrees with the linear filters set below. SetSoft does nothing when the flag already
    // matches, so flag and texture must start out equal.
    soft_ = true;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, tileSize * columns, tileSize * rows, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float border[4] = {1.0f, 1.0f, 1.0f, 1.0f};  // outside the atlas: nothing in the way of the sun
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    // Sampling now returns the outcome of a depth comparison instead of the depth: 1 where the
    // reference is nearer than or equal to the stored value, else 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // There is no colour attachment, so colour drawing and reading are switched off; OpenGL 3.3
    // would otherwise report the frame buffer as incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Release();
        return false;
    }
    width_ = tileSize * columns;
    height_ = tileSize * rows;
    tile_ = tileSize;
    cascades_ = cascades;
    // Tiles run along a row first: with four tiles of 1024, index 3 lies at x 1024, y 1024.
    for (int i = 0; i < cascades; ++i) {
        cascade_[static_cast<std::size_t>(i)].x = (i % columns) * tileSize;
        cascade_[static_cast<std::size_t>(i)].y = (i / columns) * tileSize;
        cascade_[static_cast<std::size_t>(i)].size = tileSize;
    }
    return true;
}

void ShadowMap::SetSoft(bool soft) {
    if (texture_ == 0 || soft == soft_) return;
    soft_ = soft;
    glBindTexture(GL_TEXTURE_2D, texture_);
    const GLint filter = soft ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void ShadowMap::Fit(const engine::Camera& camera, const Vector3& sunDirection, float shadowDistance) {
    if (cascades_ == 0) return;
    const float nearPlane = std::max(0.05f, camera.nearClipPlane);
    // Keeps the range at least 0.1 deep, so the slices have volume even when shadowDistance is
    // zero or lies before the near plane.
    const float farPlane = std::max(nearPlane + 0.1f, std::min(shadowDistance, camera.farClipPlane));
    // LookRotation needs an up vector that is not parallel to the direction, so a nearly vertical
    // sun uses forward instead.
    const Vector3 up = std::fabs(sunDirection.y) > 0.99f ? Vector3::forward() : Vector3::up();
    const engine::Quaternion lightRotation = engine::Quaternion::LookRotation(sunDirection, up);
    const Vector3 lightRight = lightRotation * Vector3::right();
    const Vector3 lightUp = lightRotation * Vector3::up();

    float sliceNear = nearPlane;
    for (int i = 0; i < cascades_; ++i) {
        Cascade& c = cascade_[static_cast<std::size_t>(i)];
        const float t = static_cast<float>(i + 1) / static_cast<float>(cascades_);
        const float logarithmic = nearPlane * std::pow(farPlane / nearPlane, t);
        const float even = nearPlane + (farPlane - nearPlane) * t;
        // With near 1, far 100 and two cascades, the first ends at 0.7 * 10 + 0.3 * 50.5 = 22.15.
        // The last takes farPlane itself, free of rounding in pow.
        const float sliceFar = i + 1 == cascades_ ? farPlane : 0.7f * logarithmic + 0.3f * even;

        // The slice's corners and the sphere around them.
        Vector3 corners[8];
        Vector3 centre = Vector3::zero();
        for (int k = 0; k < 8; ++k) {
            corners[k] = camera.ViewportToWorldPoint(
                {(k & 1) ? 1.0f : 0.0f, (k & 2) ? 1.0f : 0.0f, (k & 4) ? sliceFar : sliceNear});
            centre += corners[k];
        }
        centre = centre / 8.0f;
        float radius = 0.0f;
        for (const Vector3& corner : corners) radius = std::max(radius, Vector3::Distance(corner, centre));
        // A radius of 7.3 becomes 7.5 and then 8, which leaves at least half a metre of slack
        // around the sphere.
        radius = std::ceil(radius * 2.0f) * 0.5f + 0.5f;  // steps of half a metre: a stable box size

        // Whole texels in the light's axes.
        const float texel = 2.0f * radius / static_cast<float>(c.size);
        const float cx = Vector3::Dot(centre, lightRight);
        const float cy = Vector3::Dot(centre, lightUp);
        centre += lightRight * (std::floor(cx / texel) * texel - cx) +
                  lightUp * (std::floor(cy / texel) * texel - cy);

        // The eye stands radius + kCasterReach before the centre, so the far plane below ends on
        // the far side of the sphere.
        const Vector3 eye = centre - sunDirection * (radius + kCasterReach);
        const Matrix4x4 view = Matrix4x4::CameraView(eye, lightRotation);
        const Matrix4x4 projection =
            Matrix4x4::Ortho(-radius, radius, -radius, radius, 0.05f, 2.0f * radius + kCasterReach);
        c.worldToClip = projection * view;
        c.volume = engine::Frustum::FromMatrix(c.worldToClip);
        c.farDistance = sliceFar;
        c.texelWorld = texel;

        // Clip space to this tile's texture coordinates and to depth 0..1.
        const float sx = static_cast<float>(c.size) / static_cast<float>(width_);
        const float sy = static_cast<float>(c.size) / static_cast<float>(height_);
        const float ox = static_cast<float>(c.x) / static_cast<float>(width_);
        const float oy = static_cast<float>(c.y) / static_cast<float>(height_);
        Matrix4x4 bias = Matrix4x4::identity();
        bias(0, 0) = 0.5f * sx;
        // For the right-hand tile of two, sx and ox are both 0.5, so clip x -1 lands on 0.5 and +1
        // on 1.
        bias(0, 3) = 0.5f * sx + ox;
        bias(1, 1) = 0.5f * sy;
        bias(1, 3) = 0.5f * sy + oy;
        bias(2, 2) = 0.5f;
        bias(2, 3) = 0.5f;
        c.worldToAtlas = bias * c.worldToClip;
        sliceNear = sliceFar;
    }
}

}  // namespace desktop
