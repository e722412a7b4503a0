// SceneRenderer's passes after the shadow map: the sky, opaque and translucent meshes, lines, particles and
// the physics outlines. Each runs inside the camera's viewport with the depth test set up by BeginCamera.

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "app/desktop/SceneRenderer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"

namespace desktop {

using engine::Color;
using engine::Matrix4x4;
using engine::Vector3;

namespace {

// Tests one component against the camera's layer mask. A layer outside 0..31 counts as layer 0,
// since shifting a 32-bit value by such an amount is undefined. With mask 5 (binary 101), layer 2
// gives 5 >> 2 = 1 and is drawn; layer 1 gives 2, whose lowest bit is 0, and is not.
bool Drawn(const engine::Component& c, int cullingMask) {
    if (!c.isActiveAndEnabled()) return false;
    const int layer = c.gameObject().layer;
    const int bit = (layer >= 0 && layer < 32) ? layer : 0;
    return (static_cast<unsigned>(cullingMask) >> bit) & 1u;
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Sky colours from the sky material: "_SkyTint" for the zenith when set, a clear blue otherwise; the
// horizon is the fog colour while fog is on, a paler zenith otherwise.
void SkyColors(Color& zenith, Color& horizon, Color& ground) {
    const auto sky = engine::RenderSettings::skybox();
    zenith = Color(0.30f, 0.52f, 0.84f, 1.0f);
    if (sky->HasProperty("_SkyTint")) zenith = sky->GetColor("_SkyTint");
    // With the default zenith (0.30, 0.52, 0.84) and no fog the horizon comes out as (0.635,
    // 0.734, 0.886). The ground is a darker horizon, so turning fog on recolours both.
    horizon = engine::RenderSettings::fog()
                  ? engine::RenderSettings::fogColor()
                  : Color(zenith.r * 0.45f + 0.5f, zenith.g * 0.45f + 0.5f, zenith.b * 0.4f + 0.55f, 1.0f);
    ground = Color(horizon.r * 0.55f, horizon.g * 0.52f, horizon.b * 0.5f, 1.0f);
}

// Seconds that animate water and clouds: the game's clock, wrapped so that floats keep their precision.
float AnimationTime() {
    return static_cast<float>(std::fmod(static_cast<double>(engine::Time::time), 3600.0));
}

void SetSky(GlProgram& program) {
    Color zenith, horizon, ground;
    SkyColors(zenith, horizon, ground);
    program.SetRgb("uZenith", zenith);
    program.SetRgb("uHorizon", horizon);
    program.SetRgb("uGround", ground);
    program.Set("uSunDir", SceneRenderer::kSunDirection.normalized());
    program.Set("uTime", AnimationTime());
}

}  // namespace

void SceneRenderer::SkyPass(const CameraPass& pass) {
    // At the far plane (depth 1): it fills what the opaque meshes left at the cleared depth.
    glEnable(GL_DEPTH_TEST);
    // The sky triangle sits at depth exactly 1, equal to the cleared value, so GL_LESS would
    // reject all of it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    sky_.Use();
    sky_.Set("uInvViewProj", pass.viewProj.inverse());
    SetSky(sky_);
    const auto skybox = engine::RenderSettings::skybox();
    sky_.Set("uClouds",
             skybox->HasProperty("_Clouds") ? std::clamp(skybox->GetFloat("_Clouds"), 0.0f, 1.0f) : 0.45f);
    // The vertex shader builds its corners from gl_VertexID and reads no attributes, but a core
    // profile still needs a vertex array bound to draw.
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // glClear obeys the depth mask too: left off, the next depth clear would have no effect.
    glDepthMask(GL_TRUE);
}

void SceneRenderer::SetLitUniforms(GlProgram& lit, const CameraPass& pass) {
    lit.Set("uViewProj", pass.viewProj);
    lit.Set("uEye", pass.eye);
    SetSky(lit);
    lit.SetRgb("uSunColor", Color(0.98f, 0.94f, 0.86f, 1.0f));
    lit.SetRgb("uAmbient", engine::RenderSettings::ambientLight());
    SetFog(lit);
    Color zenith, horizon, ground;
    SkyColors(zenith, horizon, ground);
    // The haze closes in over the last part of the draw distance, so objects fade out rather than pop.
    lit.SetRgb("uHazeColor", horizon);
    lit.Set("uHazeStart", pass.view.drawDistance * 0.55f);
    lit.Set("uHazeEnd", pass.view.drawDistance);
    // Mode 0 makes the shader's SunShadow return full light before it reads a cascade, so the
    // early return below may leave older cascade values in place.
    lit.Set("uShadowMode", pass.shadows ? pass.shadowMode : 0);
    lit.Set("uShadowMap", 0);
    if (!pass.shadows) return;
    Matrix4x4 matrices[ShadowMap::kMaxCascades];
    // Four entries, because the shader takes them as one vec4; cascadeCount() must stay within
    // that and within kMaxCascades. The shader moves on one cascade each time the distance passes
    // a far value: with three cascades ending at 20, 60 and 150, a fragment at 30 passes 20 but
    // not 60 and uses cascade 1.
    float far[4] = {1e9f, 1e9f, 1e9f, 1e9f};
    float texel[4] = {0, 0, 0, 0};
    for (int i = 0; i < shadows_.cascadeCount(); ++i) {
        matrices[i] = shadows_.cascade(i).worldToAtlas;
        far[i] = shadows_.cascade(i).farDistance;
        // The shader moves its lookup point 1.5 texels along the normal and half a texel towards
        // the sun, which helps keep a surface from shadowing itself.
        texel[i] = shadows_.cascade(i).texelWorld;
    }
    lit.Set("uCascades", shadows_.cascadeCount());
    lit.SetMatrices("uShadowMat", matrices, ShadowMap::kMaxCascades);
    lit.SetVec4("uCascadeFar", far);
    lit.SetVec4("uCascadeTexel", texel);
    lit.Set("uShadowDistance", pass.shadowDistance);
}

// Binds a kind's program only when it isn't the one in use, and fills its uniforms the first time
// it is needed for a camera. litInUse_ mirrors the GL binding, so a pass that follows another
// program's Use must set it to -1 first, or the draw would go to the wrong program.
GlProgram& SceneRenderer::UseLit(engine::SurfaceKind kind) {
    const int k = std::clamp(static_cast<int>(kind), 0, engine::kSurfaceKindCount - 1);
    GlProgram& program = lit_[static_cast<std::size_t>(k)];
    if (litInUse_ != k) {
        program.Use();
        litInUse_ = k;
    }
    if (!litReady_[static_cast<std::size_t>(k)] && litPass_ != nullptr) {
        SetLitUniforms(program, *litPass_);
        litReady_[static_cast<std::size_t>(k)] = true;
    }
    return program;
}

// Builds the draw list that TranslucentPass draws from later, so this has to run first for each
// camera. litPass_ keeps a pointer to pass, which must therefore outlive the translucent pass as
// well.
void SceneRenderer::OpaquePass(const CameraPass& pass) {
    batcher_.BuildCameraBatches(pass.view, drawList_);
    stats_.objectsInView += drawList_.objectsInView;
    stats_.culled += drawList_.culledByFrustum + drawList_.culledByDistance;
    if (drawList_.instances.empty()) return;
    // Each surface kind's program is set up for this camera when its first batch is drawn.
    litPass_ = &pass;
    litReady_.fill(false);
    litInUse_ = -1;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, pass.shadows ? shadows_.texture() : 0);
    UploadInstances(drawList_);
    stats_.drawCalls += DrawBatches(drawList_.opaque, true);
    for (const DrawBatch& b : drawList_.opaque) stats_.meshesDrawn += b.count;
}

// SkyPass binds its own program, so the lit binding can't be relied on here and litInUse_ goes
// back to -1. litReady_ is kept, because uniforms stay with their program while another is bound.
void SceneRenderer::TranslucentPass(const CameraPass& pass) {
    (void)pass;
    if (drawList_.translucent.empty()) return;
    // The lit programs and the instances are still those of the opaque pass.
    litInUse_ = -1;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Translucent meshes still test against the opaque depth but don't write their own, so one
    // can't hide another drawn after it.
    glDepthMask(GL_FALSE);
    stats_.drawCalls += DrawBatches(drawList_.translucent, true);
    for (const DrawBatch& b : drawList_.translucent) stats_.meshesDrawn += b.count;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::LinePass(const CameraPass& pass) {
    std::vector<StreamVertex> tris;
    for (engine::LineRenderer* line : batcher_.lines()) {
        if (line == nullptr || !Drawn(*line, pass.camera->cullingMask)) continue;
        std::vector<Vector3> points = line->WorldPositions();
        if (line->loop && points.size() > 2) points.push_back(points.front());
        if (points.size() < 2) continue;
        ++stats_.lineRenderers;
        // Width and colour follow distance along the line, not point index: points at distances 0,
        // 1 and 4 get t = 0, 0.25 and 1.
        std::vector<float> along(points.size(), 0.0f);
        for (std::size_t i = 1; i < points.size(); ++i)
            along[i] = along[i - 1] + Vector3::Distance(points[i - 1], points[i]);
        const float total = along.back() > 0.0f ? along.back() : 1.0f;
        const bool flat = line->alignment == engine::LineAlignment::TransformZ;
        const Vector3 facing = flat ? line->transform().forward() : Vector3::zero();
        // Direction across the ribbon at a point: at right angles to the line and to the view ray,
        // or to the transform's forward axis for flat lines. The last point has no next one and
        // borrows the segment before it.
        auto sideAt = [&](std::size_t i) {
            const Vector3 dir =
                (i + 1 < points.size() ? points[i + 1] - points[i] : points[i] - points[i - 1]);
            Vector3 side = Vector3::Cross(dir, flat ? facing : pass.eye - points[i]).normalized();
            // A line that runs along the facing direction gives a vanishing cross product, so
            // world up stands in for it.
            if (side.sqrMagnitude() < 1e-12f) side = Vector3::Cross(dir, Vector3::up()).normalized();
            return side;
        };
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            if (!Finite(points[i]) || !Finite(points[i + 1])) continue;
            const float t0 = along[i] / total;
            const float t1 = along[i + 1] / total;
            const float w = line->widthMultiplier * 0.5f;
            // Half the width goes to each side: from 0.2 to 0.4 at t0 = 0.25 and multiplier 1, w0
            // is 0.25 * 0.5 = 0.125.
            const float w0 = (line->startWidth + (line->endWidth - line->startWidth) * t0) * w;
            const float w1 = (line->startWidth + (line->endWidth - line->startWidth) * t1) * w;
            const Color c0 = Color::Lerp(line->startColor, line->endColor, t0);
            const Color c1 = Color::Lerp(line->startColor, line->endColor, t1);
            const Vector3 s0 = sideAt(i) * w0;
            // The next segment starts with this same offset, as both call sideAt for the shared
            // point, so the ribbon has no gaps at its bends.
            const Vector3 s1 = sideAt(i + 1) * w1;
            const Vector3 a = points[i] - s0, b = points[i] + s0, c = points[i + 1] + s1,
                          d = points[i + 1] - s1;
            for (const auto& [p, col] : {std::pair{a, c0}, std::pair{b, c0}, std::pair{c, c1},
                                         std::pair{a, c0}, std::pair{c, c1}, std::pair{d, c1}})
                tris.push_back({p.x, p.y, p.z, col.r, col.g, col.b, col.a, 0.0f, 0.0f});
        }
    }
    if (tris.empty()) return;
    color_.Use();
    color_.Set("uViewProj", pass.viewProj);
    color_.Set("uEye", pass.eye);
    SetFog(color_);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // Lines lying on a surface would fight its depth: they are drawn a hair towards the camera.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    DrawStream(tris, GL_TRIANGLES);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::ParticlePass(const CameraPass& pass) {
    // Alpha-blended sprites first (far to near across systems is not kept: each system's own particles are
    // few), then the additive ones, whose order does not matter.
    std::vector<StreamVertex> sprites[2][2];  // [additive][soft]
    const Vector3 camRight = pass.camera->transform().right();
    const Vector3 camUp = pass.camera->transform().up();
    for (engine::ParticleSystem* system : engine::ParticleSystem::All()) {
        if (system == nullptr || !Drawn(*system, pass.camera->cullingMask)) continue;
        const bool additive = system->renderer.blendMode == engine::ParticleBlendMode::Additive;
        auto& out = sprites[additive ? 1 : 0][system->renderer.softEdges ? 1 : 0];
        for (const engine::Particle& p : system->particles()) {
            const Vector3 center = system->WorldPosition(p);
            const float size = system->CurrentSize(p);
            // The size test is written as a negation so that a NaN size is skipped too.
            if (!Finite(center) || !(size > 0.0f)) continue;
            // A sprite's corners lie about 0.71 * size from its centre, so testing with the full
            // size leaves a margin.
            if (!pass.view.frustum.Intersects(center, size)) continue;
            const Color c = system->CurrentColor(p);
            const Vector3 r = camRight * (size * 0.5f);
            const Vector3 u = camUp * (size * 0.5f);
            const Vector3 q[4] = {center - r - u, center + r - u, center + r + u, center - r + u};
            const float corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            // Two triangles, 0-1-2 and 0-2-3. The corner values from -1 to 1 are interpolated
            // across the sprite and tell the shader how far a pixel is from the centre.
            for (int k : {0, 1, 2, 0, 2, 3})
                out.push_back({q[k].x, q[k].y, q[k].z, c.r, c.g, c.b, c.a, corner[k][0], corner[k][1]});
            ++stats_.particles;
        }
    }
    particle_.Use();
    particle_.Set("uViewProj", pass.viewProj);
    particle_.Set("uEye", pass.eye);
    SetFog(particle_);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    for (int additive = 0; additive < 2; ++additive) {
        glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        particle_.Set("uAdditive", additive);
        for (int soft = 0; soft < 2; ++soft) {
            if (sprites[additive][soft].empty()) continue;
            particle_.Set("uSoft", soft);
            DrawStream(sprites[additive][soft], GL_TRIANGLES);
        }
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::DebugPass(const CameraPass& pass) {
    std::vector<StreamVertex> segments;
    if (engine::Engine* e = engine::Engine::Current()) {
        for (engine::Scene* scene : e->loadedScenes()) {
            auto* world = scene != nullptr ? scene->FindService<engine::PhysicsWorld>() : nullptr;
            if (world == nullptr) continue;
            world->DebugDraw([&](const Vector3& from, const Vector3& to, const Color& c) {
                segments.push_back({from.x, from.y, from.z, c.r, c.g, c.b, 1.0f, 0.0f, 0.0f});
                segments.push_back({to.x, to.y, to.z, c.r, c.g, c.b, 1.0f, 0.0f, 0.0f});
            });
        }
    }
    stats_.debugLines += static_cast<int>(segments.size() / 2);
    if (segments.empty()) return;
    color_.Use();
    color_.Set("uViewProj", pass.viewProj);
    color_.Set("uEye", pass.eye);
    SetFog(color_);
    // Without the depth test the outlines show through meshes in front of them. It goes back on
    // afterwards because passes such as LinePass don't enable it themselves.
    glDisable(GL_DEPTH_TEST);
    DrawStream(segments, GL_LINES);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace desktop
