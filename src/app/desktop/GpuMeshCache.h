#pragma once
// GPU copies of the engine's meshes, one vertex array per mesh: positions, normals and colours in a buffer
// of their own (attributes 0..2) and the triangle indices; the per-instance attributes (3..9, DrawInstance)
// are pointed at a shared instance buffer for each draw by BindInstances. A copy is refreshed when the
// mesh's version() changes; EndFrame drops copies of meshes that are gone and were not drawn.
// Needs a current OpenGL 3.3 context from first use to destruction. Main thread only.

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {
class Mesh;
}

namespace desktop {

class GpuMeshCache {
public:
    struct GpuMesh {
        std::weak_ptr<const engine::Mesh> source;
        std::uint64_t version = 0;
        unsigned vao = 0;
        unsigned vbo = 0;
        unsigned ebo = 0;
        int indexCount = 0;
        bool hasNormals = false;
        bool hasColors = false;
        bool used = false;
    };

    GpuMeshCache() = default;
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    // The mesh's copy, uploaded now when new or changed; nullptr for a mesh with nothing to draw.
    GpuMesh* Get(const std::shared_ptr<const engine::Mesh>& mesh);
    // Points the instance attributes of `gpu` at `instanceBuffer`, starting `firstInstance` instances in.
    static void BindInstances(const GpuMesh& gpu, unsigned instanceBuffer, int firstInstance);
    void BeginFrame();
    void EndFrame();
    std::size_t size() const { return meshes_.size(); }

private:
    static void Release(GpuMesh& m);
    std::unordered_map<const engine::Mesh*, GpuMesh> meshes_;
};

}  // namespace desktop
