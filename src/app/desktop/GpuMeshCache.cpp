/*
 * Keeps one vertex array per mesh, filled on demand and reused until the mesh changes. A frame
 * runs BeginFrame, then Get for each mesh to be drawn and BindInstances before its draw call, then
 * EndFrame. Get interleaves the mesh's lists into one vertex buffer and records the shared
 * instance attributes as enabled, while their pointers come only from BindInstances. The map is
 * keyed by mesh address, and a weak pointer beside each copy tells whether that address still
 * belongs to the same mesh.
 */
#include "app/desktop/GpuMeshCache.h"

#include <epoxy/gl.h>

#include <vector>

#include "app/desktop/SceneBatcher.h"
#include "engine/render/Mesh.h"

namespace desktop {

using engine::Color;
using engine::Vector3;

GpuMeshCache::~GpuMeshCache() {
    for (auto& [key, m] : meshes_) Release(m);
}

// Zeroing the names makes a second call harmless and makes Get create new objects if the entry is
// used again.
void GpuMeshCache::Release(GpuMesh& m) {
    if (m.ebo != 0) glDeleteBuffers(1, &m.ebo);
    if (m.vbo != 0) glDeleteBuffers(1, &m.vbo);
    if (m.vao != 0) glDeleteVertexArrays(1, &m.vao);
    m.ebo = m.vbo = m.vao = 0;
}

void GpuMeshCache::BeginFrame() {
    for (auto& [key, m] : meshes_) m.used = false;
}

void GpuMeshCache::EndFrame() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // Both conditions are needed: a living mesh that was merely out of view keeps its copy,
        // and a mesh that died after being drawn this frame keeps it until a later EndFrame.
        if (!it->second.used && it->second.source.expired()) {
            Release(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

GpuMeshCache::GpuMesh* GpuMeshCache::Get(const std::shared_ptr<const engine::Mesh>& mesh) {
    if (!mesh) return nullptr;
    GpuMesh& g = meshes_[mesh.get()];
    g.used = true;
    // A new mesh can be allocated at the address of a dead one and find its old entry here. The
    // lock then gives null or another owner, so the comparison fails and the data is uploaded
    // again, even when the version numbers happen to agree.
    const auto current = g.source.lock();
    if (g.vao != 0 && current == mesh && g.version == mesh->version()) return g.indexCount > 0 ? &g : nullptr;

    // A mesh keeps its lists consistent (every attribute list empty or one per vertex, indices in range), so
    // the copies below never read past a list; an index out of range is skipped all the same.
    const auto& vertices = mesh->vertices();
    const auto& normals = mesh->normals();
    const auto& colors = mesh->colors();
    const auto& triangles = mesh->triangles();
    g.hasNormals = normals.size() == vertices.size() && !normals.empty();
    g.hasColors = colors.size() == vertices.size() && !colors.empty();
    std::vector<float> data;
    // Ten floats per vertex: position 3, normal 3, colour 4. Missing normals become zero and
    // missing colours white, so the layout is the same for each mesh.
    data.reserve(vertices.size() * 10);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        data.insert(data.end(), {vertices[i].x, vertices[i].y, vertices[i].z});
        const Vector3 n = g.hasNormals ? normals[i] : Vector3::zero();
        data.insert(data.end(), {n.x, n.y, n.z});
        const Color c = g.hasColors ? colors[i] : Color::white();
        data.insert(data.end(), {c.r, c.g, c.b, c.a});
    }
    std::vector<unsigned> indices;
    indices.reserve(triangles.size());
    // A triangle with one bad index is dropped whole, which keeps the later ones aligned in
    // threes; one or two leftover indices at the end are ignored.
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
    // With 4-byte floats the stride is 40 bytes, the normal starts at byte 12 and the colour at
    // byte 24.
    const GLsizei stride = 10 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    // A divisor of 1 advances these attributes once per instance instead of once per vertex. Their
    // pointers are still unset here, so BindInstances has to run before the draw.
    for (GLuint a = 3; a <= 9; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    // The index buffer binding is stored in the vertex array, so this must happen while g.vao is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)),
                 indices.data(), usage);
    glBindVertexArray(0);
    g.source = mesh;
    g.version = mesh->version();
    g.indexCount = static_cast<int>(indices.size());
    // A mesh without a usable triangle is still recorded as current, so later calls return nullptr
    // without another upload.
    return g.indexCount > 0 ? &g : nullptr;
}

// Leaves the vertex array bound for the draw call that follows. The start offset goes into the
// attribute pointers because OpenGL 3.3 draw calls take no base instance.
void GpuMeshCache::BindInstances(const GpuMesh& gpu, unsigned instanceBuffer, int firstInstance) {
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const GLsizei stride = sizeof(DrawInstance);
    const std::size_t base = static_cast<std::size_t>(firstInstance) * sizeof(DrawInstance);
    // Attributes 3 to 6 take the four matrix columns, 16 bytes apart. No member offset is added,
    // so the matrix has to stay at the start of DrawInstance.
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + column * 4 * sizeof(float)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(DrawInstance, color)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(DrawInstance, boundsMin)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(DrawInstance, boundsMax)));
}

}  // namespace desktop
