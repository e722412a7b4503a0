/*
 * Runs one frame of OpenGL drawing: it gathers the scene once, draws the cameras that own a render
 * texture, then clears the frame buffer that was bound on entry and draws the remaining cameras
 * into it. For each camera the shadow pass runs first and also fills the CameraPass (matrix, eye,
 * culling view) that the later passes read. Viewport and clearing follow, then opaque meshes, sky,
 * translucent meshes, lines and particles. The passes share the batcher's entries, the mesh cache
 * and a pool of instance buffers that is rewound at the start of each Render. Init must succeed
 * before Render, and UploadInstances must come before the DrawBatches call that reads its list.
 */
#include "app/desktop/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "app/desktop/SceneShaders.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"

namespace desktop {

using engine::Color;
using engine::Matrix4x4;
using engine::Vector3;

namespace {

// Pixels per cascade tile for a shadow resolution.
int TileSize(engine::ShadowResolution resolution) {
    switch (resolution) {
        case engine::ShadowResolution::Low:
            return 512;
        case engine::ShadowResolution::Medium:
            return 1024;
        case engine::ShadowResolution::High:
            return 2048;
        case engine::ShadowResolution::VeryHigh:
            return 4096;
    }
    // Reached only for a value outside the four named cases, which then gets the Medium size.
    return 1024;
}

}  // namespace

// Ids still 0 are skipped, so this body makes no GL call for objects that were never created, as
// when Init stopped at a shader that failed to build.
SceneRenderer::~SceneRenderer() {
    for (InstanceBuffer& b : instanceBuffers_)
        if (b.vbo != 0) glDeleteBuffers(1, &b.vbo);
    if (streamVbo_ != 0) glDeleteBuffers(1, &streamVbo_);
    if (streamVao_ != 0) glDeleteVertexArrays(1, &streamVao_);
    if (skyVao_ != 0) glDeleteVertexArrays(1, &skyVao_);
    for (auto& [name, target] : targets_) ReleaseTarget(target);
}

// Builds one lit program per surface kind, stored at the index of the kind's enum value, then the
// shared programs. The first failure returns false with the reason in `error`, before any vertex
// array or buffer is made here.
bool SceneRenderer::Init(std::string& error) {
    for (int k = 0; k < engine::kSurfaceKindCount; ++k) {
        const std::string name =
            "lit " + std::string(engine::SurfaceKindName(static_cast<engine::SurfaceKind>(k)));
        if (!lit_[static_cast<std::size_t>(k)].Build(name.c_str(), shaders::kLitVertex,
                                                     shaders::LitFragment(k).c_str(), error))
            return false;
    }
    if (!depth_.Build("depth", shaders::kDepthVertex, shaders::kDepthFragment, error) ||
        !color_.Build("color", shaders::kColorVertex, shaders::kColorFragment, error) ||
        !particle_.Build("particle", shaders::kParticleVertex, shaders::kParticleFragment, error) ||
        !sky_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error))
        return false;

    glGenVertexArrays(1, &streamVao_);
    glGenBuffers(1, &streamVbo_);
    // The vertex array records the attribute layout together with the buffer bound at each
    // glVertexAttribPointer call, so both must be bound before the pointers are set. A
    // StreamVertex is nine floats, 36 bytes: position at 0, colour at 12, texture coordinates at
    // 28.
    glBindVertexArray(streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(StreamVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(StreamVertex),
                          reinterpret_cast<void*>(offsetof(StreamVertex, r)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(StreamVertex),
                          reinterpret_cast<void*>(offsetof(StreamVertex, u)));
    // Gets no attributes here; a core-profile context still needs some vertex array bound for a
    // draw that reads none.
    glGenVertexArrays(1, &skyVao_);
    glBindVertexArray(0);
    return true;
}

void SceneRenderer::Render(int width, int height) {
    stats_ = Stats{};
    // Rewinds the pool so that this frame's uploads reuse last frame's buffers from the first one
    // on.
    instanceNext_ = 0;
    GLint screen = 0;
    // Remembers the caller's frame buffer, which need not be 0, because render textures and shadow
    // maps bind their own.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &screen);
    meshes_.BeginFrame();
    batcher_.Gather();

    // Cameras that draw into render textures come first, so that the UI of this frame shows their pictures.
    for (engine::Camera* camera : engine::Camera::allCameras()) {
        if (camera == nullptr || camera->targetTexture.empty()) continue;
        if (RenderIntoTexture(*camera)) ++stats_.cameras;
    }
    // ShadowPass rebinds this id when it is done, so it must name the screen before the first
    // screen camera is drawn.
    targetFramebuffer_ = screen;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screen));

    glViewport(0, 0, width, height);
    // glClear obeys the scissor box and the depth mask, so both are reset first; a leftover box
    // would leave part of the surface uncleared.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    for (engine::Camera* camera : engine::Camera::allCameras()) {
        if (camera == nullptr || !camera->targetTexture.empty()) continue;
        RenderCamera(*camera, width, height);
        ++stats_.cameras;
    }

    meshes_.EndFrame();
    // Puts back a plain state for whatever draws next, since the passes change these settings and
    // the last camera may have covered only part of the surface.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glViewport(0, 0, width, height);
    glBindVertexArray(0);
    glUseProgram(0);
}

bool SceneRenderer::RenderIntoTexture(engine::Camera& camera) {
    const int w = std::clamp(camera.targetTextureWidth, 1, 4096);
    const int h = std::clamp(camera.targetTextureHeight, 1, 4096);
    RenderTarget& t = targets_[camera.targetTexture];
    // The GL objects are kept between frames and rebuilt only when missing or when the clamped
    // size changes. A rebuild makes a new texture, so an id taken earlier from TargetTexture no
    // longer holds.
    if (t.fbo == 0 || t.width != w || t.height != h) {
        ReleaseTarget(t);
        glGenFramebuffers(1, &t.fbo);
        glGenTextures(1, &t.color);
        glGenRenderbuffers(1, &t.depth);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // Resets the ids to 0, so TargetTexture reports no texture and the next frame tries
            // again.
            ReleaseTarget(t);
            return false;
        }
        t.width = w;
        t.height = h;
    }
    // Must be set before RenderCamera, whose shadow pass returns to this frame buffer after
    // drawing the shadow map.
    targetFramebuffer_ = static_cast<int>(t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, w, h);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    RenderCamera(camera, w, h);
    return true;
}

// Works on an empty or half-built target as well, and leaves every field zero so that
// RenderIntoTexture sees it as missing.
void SceneRenderer::ReleaseTarget(RenderTarget& t) {
    if (t.fbo != 0) glDeleteFramebuffers(1, &t.fbo);
    if (t.color != 0) glDeleteTextures(1, &t.color);
    if (t.depth != 0) glDeleteRenderbuffers(1, &t.depth);
    t = RenderTarget{};
}

unsigned SceneRenderer::TargetTexture(const std::string& name) const {
    // A lookup with find adds no entry for an unknown name; an entry whose frame buffer could not
    // be made holds 0 too.
    auto it = targets_.find(name);
    return it == targets_.end() ? 0u : it->second.color;
}

void SceneRenderer::RenderCamera(engine::Camera& camera, int width, int height) {
    CameraPass pass;
    pass.camera = &camera;
    // The shadow map is drawn first: it binds its own frame buffer and viewport.
    ShadowPass(camera, pass);
    // A viewport without pixels ends the camera here, before any colour pass.
    if (!BeginCamera(camera, width, height, pass)) return;
    // Blended surfaces mix with what is already in the frame buffer, so the opaque meshes and the
    // sky have to be there before the translucent pass.
    OpaquePass(pass);
    if (pass.sky) SkyPass(pass);
    TranslucentPass(pass);
    LinePass(pass);
    ParticlePass(pass);
    if (showPhysicsDebug) DebugPass(pass);
    glDisable(GL_SCISSOR_TEST);
}

bool SceneRenderer::BeginCamera(engine::Camera& camera, int width, int height, CameraPass& pass) {
    const engine::Rect px = camera.pixelRect();
    // Rounds the camera's rectangle to pixels and cuts it at the right and top edges: in an 800
    // pixel wide target, x 600 with width 400 gives vx 600 and vw 200.
    const int vx = std::clamp(static_cast<int>(std::lround(px.x)), 0, width);
    const int vy = std::clamp(static_cast<int>(std::lround(px.y)), 0, height);
    const int vw = std::clamp(static_cast<int>(std::lround(px.width)), 0, width - vx);
    const int vh = std::clamp(static_cast<int>(std::lround(px.height)), 0, height - vy);
    if (vw <= 0 || vh <= 0) return false;
    glViewport(vx, vy, vw, vh);
    // The viewport does not limit glClear; the scissor box does, and keeps this camera's clear
    // from wiping the pictures of others beside it.
    glScissor(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);

    switch (camera.clearFlags) {
        case engine::CameraClearFlags::Skybox:
            // The sky is drawn after the opaque meshes, only where they left the far depth: its pixels
            // behind buildings are never shaded.
            glClear(GL_DEPTH_BUFFER_BIT);
            pass.sky = true;
            break;
        case engine::CameraClearFlags::SolidColor: {
            const Color& c = camera.backgroundColor;
            // The background's own alpha is ignored, so a cleared render texture is opaque.
            glClearColor(c.r, c.g, c.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        // Keeps the colours already there but forgets their depth, so this camera's meshes land on
        // top of earlier pictures.
        case engine::CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        // Keeps the depth as well, so new meshes can still be hidden by what was drawn before.
        case engine::CameraClearFlags::Nothing:
            break;
    }
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets a fragment at exactly the cleared far depth of 1 pass, which a strict
    // less would reject.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    return true;
}

// The view of a camera: its matrices and what it may draw. Shared by the shadow and colour passes.
static void FillView(engine::Camera& camera, bool cullAndBatch, SceneBatcher::View& view, Matrix4x4& viewProj,
                     Vector3& eye) {
    view.cullAndBatch = cullAndBatch;
    viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    eye = camera.position();
    view.frustum = engine::Frustum::FromMatrix(viewProj);
    view.eye = eye;
    // The smaller of the quality level's distance and the far plane, with the far plane taken as
    // at least 1 metre.
    view.drawDistance =
        std::min(engine::QualitySettings::drawDistance(), std::max(1.0f, camera.farClipPlane));
    view.cullingMask = camera.cullingMask;
    view.lodBias = engine::QualitySettings::lodBias();
    view.orthographic = camera.orthographic;
    const float halfHeight = std::max(1.0f, static_cast<float>(camera.pixelHeight()) * 0.5f);
    // For a view 1080 pixels high halfHeight is 540: a 60 degree field of view gives 540 /
    // tan(30°), about 935 pixels for a metre at one metre, and an orthographic size of 5 gives 108
    // at any distance. The clamps keep the divisor above zero and the tangent finite.
    view.pixelScale =
        camera.orthographic
            ? halfHeight / std::max(1e-4f, camera.orthographicSize)
            : halfHeight / std::tan(std::clamp(camera.fieldOfView, 0.01f, 179.0f) * 0.5f * 0.017453293f);
}

void SceneRenderer::ShadowPass(engine::Camera& camera, CameraPass& pass) {
    // Comes before the early returns because the colour passes get this view and matrix even when
    // no shadows are drawn.
    FillView(camera, cullAndBatch, pass.view, pass.viewProj, pass.eye);
    stats_.drawDistance = pass.view.drawDistance;
    const engine::ShadowQuality quality = engine::QualitySettings::shadows();
    const float distance = std::min(engine::QualitySettings::shadowDistance(), pass.view.drawDistance);
    pass.shadows = false;
    // The negated comparison also turns shadows off when the distance is not a number.
    if (quality == engine::ShadowQuality::Disable || !(distance > 0.5f) || shadowsBroken_) return;
    const int cascades = std::max(1, engine::QualitySettings::shadowCascades());
    if (!shadows_.Configure(TileSize(engine::QualitySettings::shadowResolution()), cascades)) {
        // Remembered so that later cameras and frames return early above instead of trying and
        // logging again.
        shadowsBroken_ = true;
        engine::Debug::LogWarning("desktop: the shadow map could not be made; shadows are off");
        return;
    }
    // The constant is not quite unit length (its squared length is 0.9929), so it is normalized
    // before use as a direction.
    const Vector3 sun = kSunDirection.normalized();
    shadows_.Fit(camera, sun, distance);
    pass.shadows = true;
    pass.shadowMode = quality == engine::ShadowQuality::All ? 2 : 1;
    // Soft edges come from the comparison's linear filtering; hard ones from the nearest texel.
    shadows_.SetSoft(pass.shadowMode == 2);
    pass.shadowDistance = distance;
    stats_.shadowMapSize = shadows_.cascade(0).size;

    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, shadows_.framebuffer());
    glViewport(0, 0, shadows_.atlasWidth(), shadows_.atlasHeight());
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    // One clear covers the tiles of all cascades; the loop then narrows the viewport to one tile
    // at a time.
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light, more on steep slopes, so that lit
    // surfaces do not shadow themselves through rounding.
    glPolygonOffset(1.5f, 3.0f);
    depth_.Use();
    for (int i = 0; i < shadows_.cascadeCount(); ++i) {
        const ShadowMap::Cascade& c = shadows_.cascade(i);
        batcher_.BuildShadowBatches(c.volume, pass.view, distance, shadowList_);
        // A skipped tile keeps the cleared far depth, so nothing in it casts a shadow.
        if (shadowList_.instances.empty()) continue;
        glViewport(c.x, c.y, c.size, c.size);
        depth_.Set("uViewProj", c.worldToClip);
        UploadInstances(shadowList_);
        stats_.shadowDrawCalls += DrawBatches(shadowList_.opaque, false);
        stats_.shadowCasters += static_cast<int>(shadowList_.instances.size());
    }
    // Left on, the offset would also shift the depths of the filled triangles in the colour
    // passes.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(targetFramebuffer_));
}

void SceneRenderer::SetFog(GlProgram& program) {
    program.SetRgb("uFogColor", engine::RenderSettings::fogColor());
    // Switched-off fog is passed as density 0, at which exponential fog has no effect.
    program.Set("uFogDensity", engine::RenderSettings::fog() ? engine::RenderSettings::fogDensity() : 0.0f);
}

void SceneRenderer::UploadInstances(const DrawList& list) {
    // Each call takes the next buffer of the pool and adds one when the frame needs more uploads
    // than any before it.
    if (instanceNext_ == instanceBuffers_.size()) {
        InstanceBuffer fresh;
        glGenBuffers(1, &fresh.vbo);
        instanceBuffers_.push_back(fresh);
    }
    InstanceBuffer& buffer = instanceBuffers_[instanceNext_++];
    const std::size_t bytes = list.instances.size() * sizeof(DrawInstance);
    glBindBuffer(GL_ARRAY_BUFFER, buffer.vbo);
    if (bytes > buffer.capacity) {
        // At least doubles, so slowly growing scenes seldom reallocate. An instance is 112 bytes:
        // after 100 instances (11200 bytes), a list of 120 needs 13440 and the buffer grows to
        // 22400.
        buffer.capacity = std::max(bytes, buffer.capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(buffer.capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), list.instances.data());
    // DrawBatches reads its instances from this buffer, so each list must be drawn before the next
    // upload replaces the id.
    instanceVbo_ = buffer.vbo;
}

// Returns the number of draw calls issued; a batch whose mesh has no GPU copy is skipped and not
// counted.
int SceneRenderer::DrawBatches(const std::vector<DrawBatch>& batches, bool lit) {
    int calls = 0;
    for (const DrawBatch& batch : batches) {
        GpuMeshCache::GpuMesh* gpu = meshes_.Get(batch.mesh);
        if (gpu == nullptr) continue;
        // The batch's first instance is given here because glDrawElementsInstanced has no
        // parameter for it and counts instances from 0.
        GpuMeshCache::BindInstances(*gpu, instanceVbo_, batch.first);
        if (lit) {
            GlProgram& program = UseLit(batch.surface);
            // Set for each batch, since meshes that share a surface kind and its program can
            // differ in having colours or normals.
            program.Set("uHasColors", gpu->hasColors ? 1 : 0);
            program.Set("uHasNormals", gpu->hasNormals ? 1 : 0);
        }
        glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr, batch.count);
        ++calls;
    }
    glBindVertexArray(0);
    return calls;
}

// The caller chooses the program and blending beforehand; `mode` is the GL primitive type.
void SceneRenderer::DrawStream(const std::vector<StreamVertex>& vertices, unsigned mode) {
    if (vertices.empty()) return;
    glBindVertexArray(streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    // Specifies new storage on each call instead of writing into the old, so the driver need not
    // wait for earlier draws that still read it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(StreamVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size()));
    glBindVertexArray(0);
}

}  // namespace desktop
