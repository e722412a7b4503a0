#pragma once
// Draws the 3D scene the engine holds with OpenGL 3.3: for every enabled camera (by depth) its viewport,
// cleared to the sky, a solid colour or not at all; mesh renderers (primitive and dynamic meshes, colour
// materials, vertex colours) lit by one directional sun plus the ambient light, with exponential distance
// fog; line renderers as camera-facing ribbons; particle systems as camera-facing coloured quads; and,
// while `showPhysicsDebug`, the collider outlines of every loaded scene's physics world.
//
// It reads the engine's model only (no game logic here). GPU copies of meshes are kept per mesh and
// refreshed when Mesh::version() changes; copies of meshes no longer alive are dropped each frame.
// Needs a current OpenGL 3.3 context for its whole life (Init to destruction). Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class Mesh;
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
    // surface is cleared to black.
    void Render(int width, int height);

    bool showPhysicsDebug = false;

    // Counters of the last Render (tests, the debug overlay).
    struct Stats {
        int cameras = 0;
        int meshesDrawn = 0;
        int lineRenderers = 0;
        int particles = 0;
        int debugLines = 0;
    };
    const Stats& stats() const { return stats_; }

private:
    struct GpuMesh {
        std::weak_ptr<const engine::Mesh> source;
        std::uint64_t version = 0;
        unsigned vao = 0;
        unsigned vbo = 0;
        unsigned ebo = 0;
        int indexCount = 0;
        bool used = false;
    };
    struct ColorVertex {
        float x, y, z;
        float r, g, b, a;
    };

    void RenderCamera(engine::Camera& camera, int width, int height);
    void DrawSky(const engine::Matrix4x4& viewProj, const engine::Vector3& eye);
    GpuMesh* Upload(const std::shared_ptr<const engine::Mesh>& mesh);
    void DrawColorVertices(const std::vector<ColorVertex>& vertices, unsigned mode,
                           const engine::Matrix4x4& viewProj, const engine::Vector3& eye, bool blend);
    void ReleaseMesh(GpuMesh& m);

    unsigned litProgram_ = 0;
    unsigned colorProgram_ = 0;
    unsigned skyProgram_ = 0;
    unsigned streamVao_ = 0;
    unsigned streamVbo_ = 0;
    unsigned skyVao_ = 0;
    std::unordered_map<const engine::Mesh*, GpuMesh> meshes_;
    Stats stats_;
};

}  // namespace desktop
