/*
 * Looks up the mesh through the object's MeshFilter on each call and turns its local box into a
 * world one, caching neither.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"

namespace engine {

const Mesh* MeshRenderer::drawnMesh() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh().get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* mesh = drawnMesh();
    const Matrix4x4& m = transform().localToWorldMatrix();
    if (!mesh || mesh->vertexCount() == 0) return Bounds(transform().position(), Vector3::zero());
    const Vector3 lo = mesh->bounds().min();
    const Vector3 hi = mesh->bounds().max();
    Bounds out(m.MultiplyPoint3x4(lo), Vector3::zero());
    // Rotation can make any corner the outermost, so all eight are transformed. The bits of i pick
    // high or low per axis: 5 gives (hi.x, lo.y, hi.z). Corner 0 already started the box.
    for (int i = 1; i < 8; ++i) {
        const Vector3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        out.Encapsulate(m.MultiplyPoint3x4(corner));
    }
    return out;
}

}  // namespace engine
