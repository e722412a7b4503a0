/*
 * Turns the engine's active renderers into lists of instanced draws. Gather takes one snapshot per
 * frame of what can be drawn, and the two Build methods then read that snapshot, once for the
 * camera and once for the shadow casters. Each filters the entries into items and hands them to
 * Emit, which sorts them, groups neighbours sharing a mesh and surface, and appends their
 * per-instance data to the DrawList. Gather has to run first, since the Build methods see only
 * what it stored.
 */
#include "app/desktop/SceneBatcher.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/Renderer.h"

namespace desktop {

using engine::Bounds;
using engine::Matrix4x4;
using engine::Vector3;

namespace {

// A layer outside 0..31 is tested as layer 0, which also keeps the shift in range. Mask 5 has bits
// 0 and 2 set, so it passes layers 0, 2 and, for example, 40.
bool InMask(int layer, int mask) {
    const int bit = (layer >= 0 && layer < 32) ? layer : 0;
    return (static_cast<unsigned>(mask) >> bit) & 1u;
}

// The scale along each local axis, without its sign; a column (0, 3, 4) gives 5. The translation
// column is left out.
Vector3 ColumnLengths(const Matrix4x4& m) {
    auto length = [&](int c) { return std::sqrt(m(0, c) * m(0, c) + m(1, c) * m(1, c) + m(2, c) * m(2, c)); };
    return {length(0), length(1), length(2)};
}

bool Finite(const Matrix4x4& m) {
    for (float v : m.m)
        if (!std::isfinite(v)) return false;
    return true;
}

// The fourth components of the two bounds carry the lane count and the shadow flag, so neither
// needs an attribute of its own.
void Fill(DrawInstance& out, const SceneBatcher::Entry& e) {
    std::copy(std::begin(e.model.m), std::end(e.model.m), out.model);
    out.color[0] = e.color.r;
    out.color[1] = e.color.g;
    out.color[2] = e.color.b;
    out.color[3] = e.color.a;
    out.boundsMin[0] = e.localMin.x;
    out.boundsMin[1] = e.localMin.y;
    out.boundsMin[2] = e.localMin.z;
    out.boundsMin[3] = e.lanes;
    out.boundsMax[0] = e.localMax.x;
    out.boundsMax[1] = e.localMax.y;
    out.boundsMax[2] = e.localMax.z;
    out.boundsMax[3] = e.receivesShadows ? DrawInstance::kReceivesShadows : 0.0f;
}

}  // namespace

// Clearing a vector keeps its capacity, so a DrawList reused from frame to frame soon stops
// allocating.
void DrawList::Clear() {
    instances.clear();
    opaque.clear();
    translucent.clear();
    objectsInView = culledByFrustum = culledByDistance = 0;
}

void SceneBatcher::Gather() {
    entries_.clear();
    lines_.clear();
    for (engine::Renderer* r : engine::Renderer::All()) {
        if (r == nullptr || !r->isActiveAndEnabled()) continue;
        if (auto* line = dynamic_cast<engine::LineRenderer*>(r)) {
            lines_.push_back(line);
            continue;
        }
        auto* meshRenderer = dynamic_cast<engine::MeshRenderer*>(r);
        if (meshRenderer == nullptr) continue;
        const auto* filter = meshRenderer->GetComponent<engine::MeshFilter>();
        if (filter == nullptr) continue;
        std::shared_ptr<const engine::Mesh> mesh = filter->sharedMesh();
        if (!mesh || mesh->vertexCount() == 0 || mesh->triangles().empty()) continue;

        Entry e;
        e.renderer = meshRenderer;
        e.model = meshRenderer->transform().localToWorldMatrix();
        if (!Finite(e.model)) continue;  // a transform driven to infinity draws nothing rather than garbage
        const Vector3 lo = mesh->bounds().min();
        const Vector3 hi = mesh->bounds().max();
        // Starts as a point at the low corner and grows to take in the other seven. The bits of i
        // choose the high side of x, y and z, so i = 5 is (hi.x, lo.y, hi.z). All eight are needed
        // because a rotation can make any corner the outermost.
        Bounds world(e.model.MultiplyPoint3x4(lo), Vector3::zero());
        for (int i = 1; i < 8; ++i)
            world.Encapsulate(e.model.MultiplyPoint3x4(
                {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z}));
        e.bounds = world;
        e.radius = world.extents().magnitude();
        // The local box is stored at world scale but without rotation or position: a low corner at
        // -0.5 on an axis scaled by 10 becomes -5.
        const Vector3 scale = ColumnLengths(e.model);
        e.localMin = Vector3::Scale(lo, scale);
        e.localMax = Vector3::Scale(hi, scale);
        e.lowMesh = engine::PrimitiveMesh::LowDetailOf(mesh.get());
        // The move empties `mesh`, so the low-detail lookup above has to come first, and code
        // below must use e.mesh.
        e.mesh = std::move(mesh);

        const auto material = r->sharedMaterial() ? r->sharedMaterial() : engine::Material::Default();
        e.color = material->color();
        e.surface = material->surface();
        e.lanes = material->HasProperty("_Lanes") ? std::max(0.0f, material->GetFloat("_Lanes")) : 1.0f;
        // The vertex colours are scanned only when the material itself is opaque and the mesh has
        // colours.
        e.translucent = e.color.a < 0.999f || (!e.mesh->colors().empty() && SeeThroughVertices(e.mesh));
        e.layer = meshRenderer->gameObject().layer;
        // A ShadowsOnly object still gets an entry, because BuildShadowBatches needs it.
        e.drawn = r->shadowCastingMode != engine::ShadowCastingMode::ShadowsOnly;
        // The ground's surfaces (roads, pavements, grass, water) take shadows but cast none: lying flat,
        // they would only fill the shadow map with themselves.
        const bool ground =
            e.surface == engine::SurfaceKind::Road || e.surface == engine::SurfaceKind::Sidewalk ||
            e.surface == engine::SurfaceKind::Grass || e.surface == engine::SurfaceKind::Water;
        e.castsShadows = r->shadowCastingMode != engine::ShadowCastingMode::Off && !e.translucent && !ground;
        e.receivesShadows = r->receiveShadows;
        entries_.push_back(std::move(e));
    }
}

// Tells whether a vertex colour has alpha below 0.999, remembering the answer per mesh until its
// version changes. The weak pointer guards against a new mesh at a dead one's address.
bool SceneBatcher::SeeThroughVertices(const std::shared_ptr<const engine::Mesh>& mesh) {
    VertexAlpha& cached = vertexAlpha_[mesh.get()];
    if (cached.mesh.lock() == mesh && cached.version == mesh->version()) return cached.seeThrough;
    cached.mesh = mesh;
    cached.seeThrough = false;
    for (const engine::Color& c : mesh->colors()) {
        if (c.a < 0.999f) {
            cached.seeThrough = true;
            break;
        }
    }
    cached.version = mesh->version();
    // Entries of meshes that are gone are dropped now and then, so the cache does not grow without end.
    if (vertexAlpha_.size() > 256)
        for (auto it = vertexAlpha_.begin(); it != vertexAlpha_.end();)
            it =
                it->second.mesh.expired() && it->first != mesh.get() ? vertexAlpha_.erase(it) : std::next(it);
    return cached.seeThrough;
}

// Small objects vanish sooner. With a draw distance of 500, radius 0 is drawn up to 200, radius 1
// up to 250, and radius 6 or more up to the full 500.
float SceneBatcher::DrawDistanceFor(float radius, float drawDistance) {
    return drawDistance * std::min(1.0f, 0.4f + 0.1f * std::max(0.0f, radius));
}

// With cullAndBatch off, each drawn entry in the culling mask is kept at full detail and gets a
// batch of its own.
void SceneBatcher::BuildCameraBatches(const View& view, DrawList& out) const {
    out.Clear();
    std::vector<Item> opaque;
    std::vector<Item> translucent;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (!e.drawn || !InMask(e.layer, view.cullingMask)) continue;
        // Measured to the nearest point of the box, so it is 0 when the eye is inside and a long
        // object isn't dropped because its centre is far away.
        const float distance = Vector3::Distance(e.bounds.ClosestPoint(view.eye), view.eye);
        if (view.cullAndBatch && distance > DrawDistanceFor(e.radius, view.drawDistance)) {
            ++out.culledByDistance;
            continue;
        }
        if (view.cullAndBatch && !view.frustum.Intersects(e.bounds)) {
            ++out.culledByFrustum;
            continue;
        }
        // Its radius on the screen, in pixels.
        const float pixels = view.orthographic ? e.radius * view.pixelScale
                                               : e.radius / std::max(distance, 0.05f) * view.pixelScale;
        // In perspective, radius 0.5 at distance 50 with a pixel scale of 1000 covers 10 pixels.
        // The 0.05 floor avoids dividing by zero inside a box. Objects dropped here share the
        // distance counter.
        if (view.cullAndBatch && pixels < kSmallestPixels) {
            ++out.culledByDistance;
            continue;
        }
        // A larger lodBias keeps full detail further away. Entries without a low-detail mesh stay
        // at full detail.
        const bool low = view.cullAndBatch && e.lowMesh && pixels * view.lodBias < kFullDetailPixels;
        const engine::Mesh* drawn = low ? e.lowMesh.get() : e.mesh.get();
        const int index = static_cast<int>(i);
        // Translucent items are ordered by the distance of their centre, opaque ones by that of
        // their nearest point.
        if (e.translucent)
            translucent.push_back({index, Vector3::Distance(e.bounds.center(), view.eye), drawn});
        else
            opaque.push_back({index, distance, drawn});
    }
    out.objectsInView = static_cast<int>(opaque.size() + translucent.size());
    Emit(opaque, true, view.cullAndBatch, out, out.opaque);
    Emit(translucent, false, view.cullAndBatch, out, out.translucent);
}

// Uses the camera's layer mask and measures distance from its eye, not from the light. The `drawn`
// flag is deliberately not tested, so ShadowsOnly objects cast here. The low-detail mesh is used
// wherever there is one, and culled objects are not counted.
void SceneBatcher::BuildShadowBatches(const engine::Frustum& lightVolume, const View& view,
                                      float shadowDistance, DrawList& out) const {
    out.Clear();
    std::vector<Item> casters;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (!e.castsShadows || !InMask(e.layer, view.cullingMask)) continue;
        const float distance = Vector3::Distance(e.bounds.ClosestPoint(view.eye), view.eye);
        if (view.cullAndBatch && (distance > shadowDistance || !lightVolume.Intersects(e.bounds))) continue;
        casters.push_back({static_cast<int>(i), distance, e.lowMesh ? e.lowMesh.get() : e.mesh.get()});
    }
    out.objectsInView = static_cast<int>(casters.size());
    Emit(casters, true, view.cullAndBatch, out, out.opaque);
}

// Sorts the items, cuts them into runs with equal keys, and writes one batch per run, its
// instances side by side in out.instances.
void SceneBatcher::Emit(std::vector<Item>& items, bool nearestFirst, bool batch, DrawList& out,
                        std::vector<DrawBatch>& batches) const {
    if (items.empty()) return;
    // Lanes, colour and shadow flag are not part of the key, since each instance carries its own.
    auto sameKey = [&](const Item& a, const Item& b) {
        if (!batch) return false;
        const Entry& x = entries_[static_cast<std::size_t>(a.entry)];
        const Entry& y = entries_[static_cast<std::size_t>(b.entry)];
        return a.mesh == b.mesh && x.surface == y.surface;
    };
    struct Run {
        std::size_t begin, end;
        float distance;
    };
    std::vector<Run> runs;
    if (nearestFirst) {
        // Grouped by mesh and surface, nearest first inside each group; groups nearest first.
        std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
            const Entry& x = entries_[static_cast<std::size_t>(a.entry)];
            const Entry& y = entries_[static_cast<std::size_t>(b.entry)];
            if (a.mesh != b.mesh) return a.mesh < b.mesh;
            if (x.surface != y.surface) return x.surface < y.surface;
            return a.distance < b.distance;
        });
    } else {
        // Far to near; neighbours that share a mesh and surface still draw together.
        std::sort(items.begin(), items.end(),
                  [](const Item& a, const Item& b) { return a.distance > b.distance; });
    }
    // Only neighbours are joined: translucent meshes A, A, B, A from far to near give three
    // batches, because merging the last A would draw it before B. In a nearest-first run, items[i]
    // is the closest, so its distance stands for the group.
    for (std::size_t i = 0; i < items.size();) {
        std::size_t j = i + 1;
        while (j < items.size() && sameKey(items[i], items[j])) ++j;
        runs.push_back({i, j, items[i].distance});
        i = j;
    }
    // The sort above ordered groups by mesh, so they are put in distance order here; near surfaces
    // drawn first let the depth test reject hidden ones. Translucent runs are already far to near
    // and must stay so for blending.
    if (nearestFirst)
        std::stable_sort(runs.begin(), runs.end(),
                         [](const Run& a, const Run& b) { return a.distance < b.distance; });
    for (const Run& run : runs) {
        DrawBatch drawn;
        const Entry& first = entries_[static_cast<std::size_t>(items[run.begin].entry)];
        // The item holds only a raw pointer, so the matching shared pointer is taken from the
        // entry.
        drawn.mesh = items[run.begin].mesh == first.mesh.get() ? first.mesh : first.lowMesh;
        drawn.surface = first.surface;
        // Counted in instances: runs of 3 and 2 in an empty list give first 0, count 3 and first
        // 3, count 2.
        drawn.first = static_cast<int>(out.instances.size());
        drawn.count = static_cast<int>(run.end - run.begin);
        for (std::size_t k = run.begin; k < run.end; ++k) {
            out.instances.emplace_back();
            Fill(out.instances.back(), entries_[static_cast<std::size_t>(items[k].entry)]);
        }
        batches.push_back(std::move(drawn));
    }
}

}  // namespace desktop
