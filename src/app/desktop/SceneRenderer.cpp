#include "app/desktop/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"

namespace desktop {

namespace {

using engine::Color;
using engine::Matrix4x4;
using engine::Vector3;

constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform int uHasColors;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMat * aNormal;
    vColor = uHasColors != 0 ? aColor : vec4(1.0);
    gl_Position = uViewProj * world;
}
)";

constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec4 uColor;
uniform int uHasNormals;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
    vec3 n = uHasNormals != 0 ? vNormal : cross(dFdx(vWorld), dFdy(vWorld));
    n = length(n) > 1e-8 ? normalize(n) : vec3(0.0, 1.0, 0.0);
    vec3 toEye = uEye - vWorld;
    if (dot(n, toEye) < 0.0) n = -n;  // both sides lit as seen, whatever the winding
    float diffuse = max(dot(n, -uSunDir), 0.0);
    vec4 base = uColor * vColor;
    vec3 lit = base.rgb * (uAmbient + uSunColor * diffuse);
    float fog = exp(-uFogDensity * length(toEye));
    fragColor = vec4(mix(uFogColor, lit, fog), base.a);
}
)";

constexpr const char* kColorVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec4 vColor;
void main() {
    vWorld = aPos;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

constexpr const char* kColorFragment = R"(#version 330 core
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
    float fog = exp(-uFogDensity * length(uEye - vWorld));
    fragColor = vec4(mix(uFogColor, vColor.rgb, fog), vColor.a);
}
)";

// A triangle covering the viewport; the colour follows the view ray's height above the horizon.
constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
    vec4 nearP = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 farP = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(farP.xyz / farP.w - nearP.xyz / nearP.w);
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uZenith, smoothstep(0.0, 0.5, dir.y))
                          : mix(uHorizon, uGround, smoothstep(0.0, 0.15, -dir.y));
    fragColor = vec4(c, 1.0);
}
)";

unsigned Compile(GLenum type, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {0};
        glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
        error = std::string("shader compile failed: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

unsigned Link(const char* vertex, const char* fragment, std::string& error) {
    const unsigned vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (vs == 0) return 0;
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (fs == 0) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {0};
        glGetProgramInfoLog(program, sizeof(log) - 1, nullptr, log);
        error = std::string("shader link failed: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

GLint Loc(unsigned program, const char* name) {
    return glGetUniformLocation(program, name);
}
void SetVec3(unsigned p, const char* n, const Vector3& v) {
    glUniform3f(Loc(p, n), v.x, v.y, v.z);
}
void SetRgb(unsigned p, const char* n, const Color& c) {
    glUniform3f(Loc(p, n), c.r, c.g, c.b);
}
void SetMat4(unsigned p, const char* n, const Matrix4x4& m) {
    glUniformMatrix4fv(Loc(p, n), 1, GL_FALSE, m.data());
}

// The fog values a shader gets: density 0 while fog is off.
void SetFog(unsigned p) {
    SetRgb(p, "uFogColor", engine::RenderSettings::fogColor());
    glUniform1f(Loc(p, "uFogDensity"),
                engine::RenderSettings::fog() ? engine::RenderSettings::fogDensity() : 0.0f);
}

bool Drawn(const engine::Component& c, int cullingMask) {
    if (!c.isActiveAndEnabled()) return false;
    const int layer = c.gameObject().layer;
    const int bit = (layer >= 0 && layer < 32) ? layer : 0;
    return (static_cast<unsigned>(cullingMask) >> bit) & 1u;
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Sky colours from the sky material: "_SkyTint" for the zenith when set, a clear blue otherwise;
// the horizon is the fog colour while fog is on, a paler zenith otherwise.
void SkyColors(Color& zenith, Color& horizon, Color& ground) {
    const auto sky = engine::RenderSettings::skybox();
    zenith = Color(0.32f, 0.55f, 0.86f, 1.0f);
    if (sky->HasProperty("_SkyTint")) zenith = sky->GetColor("_SkyTint");
    horizon = engine::RenderSettings::fog()
                  ? engine::RenderSettings::fogColor()
                  : Color(zenith.r * 0.5f + 0.45f, zenith.g * 0.5f + 0.45f, zenith.b * 0.5f + 0.45f, 1.0f);
    ground = Color(horizon.r * 0.55f, horizon.g * 0.52f, horizon.b * 0.5f, 1.0f);
}

}  // namespace

SceneRenderer::~SceneRenderer() {
    for (auto& [key, m] : meshes_) ReleaseMesh(m);
    meshes_.clear();
    if (streamVbo_ != 0) glDeleteBuffers(1, &streamVbo_);
    if (streamVao_ != 0) glDeleteVertexArrays(1, &streamVao_);
    if (skyVao_ != 0) glDeleteVertexArrays(1, &skyVao_);
    for (unsigned p : {litProgram_, colorProgram_, skyProgram_}) {
        if (p != 0) glDeleteProgram(p);
    }
}

bool SceneRenderer::Init(std::string& error) {
    litProgram_ = Link(kLitVertex, kLitFragment, error);
    if (litProgram_ == 0) return false;
    colorProgram_ = Link(kColorVertex, kColorFragment, error);
    if (colorProgram_ == 0) return false;
    skyProgram_ = Link(kSkyVertex, kSkyFragment, error);
    if (skyProgram_ == 0) return false;

    glGenVertexArrays(1, &streamVao_);
    glGenBuffers(1, &streamVbo_);
    glBindVertexArray(streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glGenVertexArrays(1, &skyVao_);
    glBindVertexArray(0);
    return true;
}

void SceneRenderer::ReleaseMesh(GpuMesh& m) {
    if (m.ebo != 0) glDeleteBuffers(1, &m.ebo);
    if (m.vbo != 0) glDeleteBuffers(1, &m.vbo);
    if (m.vao != 0) glDeleteVertexArrays(1, &m.vao);
    m.ebo = m.vbo = m.vao = 0;
}

SceneRenderer::GpuMesh* SceneRenderer::Upload(const std::shared_ptr<const engine::Mesh>& mesh) {
    GpuMesh& g = meshes_[mesh.get()];
    g.used = true;
    const auto current = g.source.lock();
    if (g.vao != 0 && current == mesh && g.version == mesh->version()) return g.indexCount > 0 ? &g : nullptr;

    // A mesh keeps its lists consistent (every attribute list empty or one per vertex, indices in range), so
    // the copies below never read past a list; an empty mesh draws nothing.
    const auto& vertices = mesh->vertices();
    const auto& normals = mesh->normals();
    const auto& colors = mesh->colors();
    const auto& triangles = mesh->triangles();
    const bool hasNormals = normals.size() == vertices.size() && !normals.empty();
    const bool hasColors = colors.size() == vertices.size() && !colors.empty();
    std::vector<float> data;
    data.reserve(vertices.size() * 10);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        data.insert(data.end(), {vertices[i].x, vertices[i].y, vertices[i].z});
        const Vector3 n = hasNormals ? normals[i] : Vector3::zero();
        data.insert(data.end(), {n.x, n.y, n.z});
        const Color c = hasColors ? colors[i] : Color::white();
        data.insert(data.end(), {c.r, c.g, c.b, c.a});
    }
    std::vector<unsigned> indices;
    indices.reserve(triangles.size());
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        bool ok = true;
        for (std::size_t k = 0; k < 3; ++k) {
            const int index = triangles[i + k];
            ok = ok && index >= 0 && static_cast<std::size_t>(index) < vertices.size();
        }
        if (!ok) continue;
        for (std::size_t k = 0; k < 3; ++k) indices.push_back(static_cast<unsigned>(triangles[i + k]));
    }

    if (g.vao == 0) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    const GLenum usage = mesh->isDynamic() ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), usage);
    const GLsizei stride = 10 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)),
                 indices.data(), usage);
    glBindVertexArray(0);
    g.source = mesh;
    g.version = mesh->version();
    g.indexCount = static_cast<int>(indices.size());
    return g.indexCount > 0 ? &g : nullptr;
}

void SceneRenderer::Render(int width, int height) {
    stats_ = Stats{};
    for (auto& [key, m] : meshes_) m.used = false;

    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    for (engine::Camera* camera : engine::Camera::allCameras()) {
        if (camera == nullptr) continue;
        RenderCamera(*camera, width, height);
        ++stats_.cameras;
    }

    // GPU copies of meshes nobody drew this frame and that are gone are released.
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (!it->second.used && it->second.source.expired()) {
            ReleaseMesh(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glViewport(0, 0, width, height);
    glBindVertexArray(0);
    glUseProgram(0);
}

void SceneRenderer::DrawSky(const Matrix4x4& viewProj, const Vector3& eye) {
    (void)eye;
    Color zenith;
    Color horizon;
    Color ground;
    SkyColors(zenith, horizon, ground);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glUseProgram(skyProgram_);
    SetMat4(skyProgram_, "uInvViewProj", viewProj.inverse());
    SetRgb(skyProgram_, "uZenith", zenith);
    SetRgb(skyProgram_, "uHorizon", horizon);
    SetRgb(skyProgram_, "uGround", ground);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawColorVertices(const std::vector<ColorVertex>& vertices, unsigned mode,
                                      const Matrix4x4& viewProj, const Vector3& eye, bool blend) {
    if (vertices.empty()) return;
    glUseProgram(colorProgram_);
    SetMat4(colorProgram_, "uViewProj", viewProj);
    SetVec3(colorProgram_, "uEye", eye);
    SetFog(colorProgram_);
    if (blend) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    }
    glBindVertexArray(streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ColorVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size()));
    if (blend) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

void SceneRenderer::RenderCamera(engine::Camera& camera, int width, int height) {
    const engine::Rect px = camera.pixelRect();
    const int vx = std::clamp(static_cast<int>(std::lround(px.x)), 0, width);
    const int vy = std::clamp(static_cast<int>(std::lround(px.y)), 0, height);
    const int vw = std::clamp(static_cast<int>(std::lround(px.width)), 0, width - vx);
    const int vh = std::clamp(static_cast<int>(std::lround(px.height)), 0, height - vy);
    if (vw <= 0 || vh <= 0) return;
    glViewport(vx, vy, vw, vh);
    glScissor(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);

    const Matrix4x4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    const Vector3 eye = camera.position();
    switch (camera.clearFlags) {
        case engine::CameraClearFlags::Skybox:
            glClear(GL_DEPTH_BUFFER_BIT);
            DrawSky(viewProj, eye);
            break;
        case engine::CameraClearFlags::SolidColor: {
            const Color& c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case engine::CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case engine::CameraClearFlags::Nothing:
            break;
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);

    // Meshes: opaque first, then the translucent ones from the farthest to the nearest.
    struct Item {
        engine::MeshRenderer* renderer;
        std::shared_ptr<const engine::Mesh> mesh;
        Color color;
        float distance;
    };
    std::vector<Item> opaque;
    std::vector<Item> translucent;
    std::vector<engine::LineRenderer*> lines;
    for (engine::Renderer* r : engine::Renderer::All()) {
        if (r == nullptr || !Drawn(*r, camera.cullingMask)) continue;
        if (auto* line = dynamic_cast<engine::LineRenderer*>(r)) {
            lines.push_back(line);
            continue;
        }
        auto* meshRenderer = dynamic_cast<engine::MeshRenderer*>(r);
        if (meshRenderer == nullptr) continue;
        const auto* filter = meshRenderer->GetComponent<engine::MeshFilter>();
        if (filter == nullptr || !filter->sharedMesh() || filter->sharedMesh()->vertexCount() == 0) continue;
        const auto material = r->sharedMaterial() ? r->sharedMaterial() : engine::Material::Default();
        Item item{meshRenderer, filter->sharedMesh(), material->color(), 0.0f};
        if (item.color.a < 0.999f) {
            item.distance = Vector3::Distance(meshRenderer->bounds().center(), eye);
            translucent.push_back(std::move(item));
        } else {
            opaque.push_back(std::move(item));
        }
    }
    std::sort(translucent.begin(), translucent.end(),
              [](const Item& a, const Item& b) { return a.distance > b.distance; });

    glUseProgram(litProgram_);
    SetMat4(litProgram_, "uViewProj", viewProj);
    SetVec3(litProgram_, "uEye", eye);
    SetVec3(litProgram_, "uSunDir", kSunDirection.normalized());
    glUniform3f(Loc(litProgram_, "uSunColor"), 0.85f, 0.83f, 0.78f);
    SetRgb(litProgram_, "uAmbient", engine::RenderSettings::ambientLight());
    SetFog(litProgram_);
    auto drawItem = [&](const Item& item) {
        GpuMesh* gpu = Upload(item.mesh);
        if (gpu == nullptr) return;
        const Matrix4x4& model = item.renderer->transform().localToWorldMatrix();
        const Matrix4x4 normal4 = model.inverse().transpose();
        const float normal3[9] = {normal4(0, 0), normal4(1, 0), normal4(2, 0), normal4(0, 1), normal4(1, 1),
                                  normal4(2, 1), normal4(0, 2), normal4(1, 2), normal4(2, 2)};
        SetMat4(litProgram_, "uModel", model);
        glUniformMatrix3fv(Loc(litProgram_, "uNormalMat"), 1, GL_FALSE, normal3);
        glUniform4f(Loc(litProgram_, "uColor"), item.color.r, item.color.g, item.color.b, item.color.a);
        glUniform1i(Loc(litProgram_, "uHasColors"), item.mesh->colors().empty() ? 0 : 1);
        glUniform1i(Loc(litProgram_, "uHasNormals"), item.mesh->normals().empty() ? 0 : 1);
        glBindVertexArray(gpu->vao);
        glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.meshesDrawn;
    };
    for (const Item& item : opaque) drawItem(item);
    if (!translucent.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const Item& item : translucent) drawItem(item);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    // Lines: ribbons turned to face the camera, width and colour blended along the polyline.
    std::vector<ColorVertex> tris;
    for (engine::LineRenderer* line : lines) {
        std::vector<Vector3> points = line->WorldPositions();
        if (line->loop && points.size() > 2) points.push_back(points.front());
        if (points.size() < 2) continue;
        ++stats_.lineRenderers;
        std::vector<float> along(points.size(), 0.0f);
        for (std::size_t i = 1; i < points.size(); ++i)
            along[i] = along[i - 1] + Vector3::Distance(points[i - 1], points[i]);
        const float total = along.back() > 0.0f ? along.back() : 1.0f;
        auto sideAt = [&](std::size_t i) {
            const Vector3 dir =
                (i + 1 < points.size() ? points[i + 1] - points[i] : points[i] - points[i - 1]);
            Vector3 side = Vector3::Cross(dir, eye - points[i]).normalized();
            if (side.sqrMagnitude() < 1e-12f) side = Vector3::Cross(dir, Vector3::up()).normalized();
            return side;
        };
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            if (!Finite(points[i]) || !Finite(points[i + 1])) continue;
            const float t0 = along[i] / total;
            const float t1 = along[i + 1] / total;
            const float w = line->widthMultiplier * 0.5f;
            const float w0 = (line->startWidth + (line->endWidth - line->startWidth) * t0) * w;
            const float w1 = (line->startWidth + (line->endWidth - line->startWidth) * t1) * w;
            const Color c0 = Color::Lerp(line->startColor, line->endColor, t0);
            const Color c1 = Color::Lerp(line->startColor, line->endColor, t1);
            const Vector3 s0 = sideAt(i) * w0;
            const Vector3 s1 = sideAt(i + 1) * w1;
            const Vector3 a = points[i] - s0, b = points[i] + s0, c = points[i + 1] + s1,
                          d = points[i + 1] - s1;
            for (const auto& [p, col] : {std::pair{a, c0}, std::pair{b, c0}, std::pair{c, c1},
                                         std::pair{a, c0}, std::pair{c, c1}, std::pair{d, c1}})
                tris.push_back({p.x, p.y, p.z, col.r, col.g, col.b, col.a});
        }
    }
    DrawColorVertices(tris, GL_TRIANGLES, viewProj, eye, true);

    // Particles: quads of their size facing the camera.
    tris.clear();
    const Vector3 camRight = camera.transform().right();
    const Vector3 camUp = camera.transform().up();
    for (engine::ParticleSystem* system : engine::ParticleSystem::All()) {
        if (system == nullptr || !Drawn(*system, camera.cullingMask)) continue;
        for (const engine::Particle& p : system->particles()) {
            const Vector3 center = system->WorldPosition(p);
            if (!Finite(center) || !(p.size > 0.0f)) continue;
            const Vector3 r = camRight * (p.size * 0.5f);
            const Vector3 u = camUp * (p.size * 0.5f);
            const Vector3 q[4] = {center - r - u, center + r - u, center + r + u, center - r + u};
            for (int k : {0, 1, 2, 0, 2, 3})
                tris.push_back({q[k].x, q[k].y, q[k].z, p.color.r, p.color.g, p.color.b, p.color.a});
            ++stats_.particles;
        }
    }
    DrawColorVertices(tris, GL_TRIANGLES, viewProj, eye, true);

    if (showPhysicsDebug) {
        std::vector<ColorVertex> segments;
        if (engine::Engine* e = engine::Engine::Current()) {
            for (engine::Scene* scene : e->loadedScenes()) {
                auto* world = scene != nullptr ? scene->FindService<engine::PhysicsWorld>() : nullptr;
                if (world == nullptr) continue;
                world->DebugDraw([&](const Vector3& from, const Vector3& to, const Color& c) {
                    segments.push_back({from.x, from.y, from.z, c.r, c.g, c.b, 1.0f});
                    segments.push_back({to.x, to.y, to.z, c.r, c.g, c.b, 1.0f});
                });
            }
        }
        stats_.debugLines += static_cast<int>(segments.size() / 2);
        glDisable(GL_DEPTH_TEST);
        DrawColorVertices(segments, GL_LINES, viewProj, eye, false);
        glEnable(GL_DEPTH_TEST);
    }
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace desktop
