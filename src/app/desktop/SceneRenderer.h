#pragma once
// Draws the 3D scene the engine holds with OpenGL 3.3. For every enabled camera (by depth), in its viewport:
//   1. clear: a solid colour, or the depth only (the sky is drawn after the opaque meshes, where they
//      left the background), or not at all;
//   2. shadows: the casters near the camera into the sun's cascaded shadow map (ShadowMap), at the quality
//      level's shadow resolution, distance and cascade count; hard or soft edges by its shadow quality;
//   3. opaque meshes: the entries the camera sees (frustum and draw-distance culling, SceneBatcher), in
//      instanced batches of one mesh and surface kind each, lit by the sun and the sky with the surfaces'
//      procedural looks (SurfaceKind.h), exponential fog and a haze that hides the draw-distance edge;
//   4. translucent meshes far to near (water, glass); 5. line renderers as ribbons (facing the camera or
//   lying across their transform's Z); 6. particles as round soft sprites, alpha-blended or additive;
//   7. while `showPhysicsDebug`, the collider outlines of every loaded scene's physics world.
// The draw distance is the quality level's (QualitySettings::drawDistance) within the camera's far plane.
//
// It reads the engine's model only (no game logic here). GPU copies of meshes live in a GpuMeshCache.
// Needs a current OpenGL 3.3 context for its whole life (Init to destruction). Main thread only.
// The implementation spans SceneRenderer.cpp (set-up, cameras) and SceneRendererPasses.cpp (the passes).

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/desktop/GlProgram.h"
#include "app/desktop/GpuMeshCache.h"
#include "app/desktop/SceneBatcher.h"
#include "app/desktop/ShadowMap.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/SurfaceKind.h"

namespace engine {
class Camera;
}  // namespace engine

namespace desktop {

class SceneRenderer {
public:
    // Direction the sunlight travels, world space (down and slightly forward-right).
    static constexpr engine::Vector3 kSunDirection{0.35f, -0.8f, 0.48f};

    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool Init(std::string& error);
    // Draws every camera into the bound frame buffer of `width` x `height` pixels. Without any camera the
    // surface is cleared to black. A camera with a target texture draws into that render texture instead
    // (first, each at its own size), which the UI shows by name (TargetTexture).
    void Render(int width, int height);
    // The GL texture a camera drew into under `name`, 0 before any did.
    unsigned TargetTexture(const std::string& name) const;

    bool showPhysicsDebug = false;
    // Off: no culling and one draw call per mesh renderer (SceneBatcher::View::cullAndBatch), for comparing.
    bool cullAndBatch = true;

    // Counters of the last Render, summed over its cameras (tests, benchmarks, the debug overlay).
    struct Stats {
        int cameras = 0;
        int meshesDrawn = 0;    // mesh instances drawn in colour
        int drawCalls = 0;      // draw calls of the colour passes (meshes)
        int objectsInView = 0;  // mesh renderers that passed culling
        int culled = 0;         // mesh renderers outside a view or beyond its draw distance
        int shadowCasters = 0;  // instances drawn into shadow cascades
        int shadowDrawCalls = 0;
        int shadowMapSize = 0;  // pixels per cascade tile, 0 when no shadows were drawn
        int lineRenderers = 0;
        int particles = 0;
        int debugLines = 0;
        float drawDistance = 0.0f;  // metres, of the last camera
    };
    const Stats& stats() const { return stats_; }

private:
    struct CameraPass {
        engine::Camera* camera = nullptr;
        engine::Matrix4x4 viewProj;
        engine::Vector3 eye;
        SceneBatcher::View view;
        bool sky = false;  // the camera clears to the sky
        bool shadows = false;
        int shadowMode = 0;  // 1 hard, 2 soft
        float shadowDistance = 0.0f;
    };
    struct StreamVertex {
        float x, y, z;
        float r, g, b, a;
        float u, v;
    };

    struct RenderTarget {
        unsigned fbo = 0;
        unsigned color = 0;  // the texture
        unsigned depth = 0;
        int width = 0;
        int height = 0;
    };
    // False when the texture's frame buffer cannot be made (nothing drawn).
    bool RenderIntoTexture(engine::Camera& camera);
    static void ReleaseTarget(RenderTarget& target);
    void RenderCamera(engine::Camera& camera, int width, int height);
    bool BeginCamera(engine::Camera& camera, int width, int height, CameraPass& pass);
    // The passes (SceneRendererPasses.cpp).
    void SkyPass(const CameraPass& pass);
    void ShadowPass(engine::Camera& camera, CameraPass& pass);
    void OpaquePass(const CameraPass& pass);
    void TranslucentPass(const CameraPass& pass);
    void LinePass(const CameraPass& pass);
    void ParticlePass(const CameraPass& pass);
    void DebugPass(const CameraPass& pass);

    void SetLitUniforms(GlProgram& program, const CameraPass& pass);
    // The lit program of a surface kind, in use and set up for the current pass.
    GlProgram& UseLit(engine::SurfaceKind kind);
    void SetFog(GlProgram& program);
    void UploadInstances(const DrawList& list);
    // Draws batches with the program in use; `lit` sets the per-batch surface uniforms.
    int DrawBatches(const std::vector<DrawBatch>& batches, bool lit);
    void DrawStream(const std::vector<StreamVertex>& vertices, unsigned mode);

    std::array<GlProgram, engine::kSurfaceKindCount> lit_;
    std::array<bool, engine::kSurfaceKindCount> litReady_{};  // set up for litPass_
    const CameraPass* litPass_ = nullptr;
    int litInUse_ = -1;
    GlProgram depth_;
    GlProgram color_;
    GlProgram particle_;
    GlProgram sky_;
    GpuMeshCache meshes_;
    ShadowMap shadows_;
    SceneBatcher batcher_;
    DrawList drawList_;
    DrawList shadowList_;
    // Instance buffers, one per upload of a frame (each shadow cascade, each camera), reused from frame to
    // frame: a buffer is never rewritten while draws of the same frame may still read it, and never
    // reallocated unless it must grow.
    struct InstanceBuffer {
        unsigned vbo = 0;
        std::size_t capacity = 0;
    };
    std::vector<InstanceBuffer> instanceBuffers_;
    std::size_t instanceNext_ = 0;
    unsigned instanceVbo_ = 0;  // the buffer of the last upload
    unsigned streamVao_ = 0;
    unsigned streamVbo_ = 0;
    unsigned skyVao_ = 0;
    bool shadowsBroken_ = false;
    int targetFramebuffer_ = 0;  // the frame buffer the current camera draws into
    std::unordered_map<std::string, RenderTarget> targets_;
    Stats stats_;
};

}  // namespace desktop
