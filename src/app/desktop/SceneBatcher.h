#pragma once
// The CPU half of drawing the scene: which mesh renderers a view sees, and how they group into instanced
// draws. No OpenGL here, so culling and batching are tested without a context.
//
// Once per frame Gather() takes every enabled mesh renderer on an active object with a non-empty mesh (and
// lists the line renderers): its world matrix and box, material colour and surface kind, shadow switches.
// It is translucent when its material's colour is, or when its mesh's vertex colours are anywhere.
// Then for each camera BuildCameraBatches() keeps the entries of the camera's layers that lie within its
// frustum and its draw distance (a size-scaled share of the quality level's draw distance, never beyond the
// far plane) and that cover at least half a pixel, picks each one's level of detail (the low-detail round
// primitives while it covers fewer than kFullDetailPixels / LOD bias pixels of radius), and groups them by
// mesh and surface into batches of instances: opaque batches nearest first
// with their instances front to back (so the depth test rejects hidden pixels early), translucent ones far
// to near. BuildShadowBatches() does the same for the shadow casters inside a light's volume and within the
// shadow distance of the camera, always in low detail.
//
// An entry holds raw pointers into the scene that are valid only until the scene changes: gather, build and
// draw within one frame. Main thread only.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/Frustum.h"
#include "engine/render/SurfaceKind.h"

namespace engine {
class LineRenderer;
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace desktop {

// One instance as the lit and depth shaders read it (vertex attributes 3 to 9, one per instance).
struct DrawInstance {
    float model[16];     // object to world, column-major
    float color[4];      // material colour
    float boundsMin[4];  // xyz: the mesh's box corner in the object's own axes, metres; w: road lanes
    float boundsMax[4];  // xyz: the opposite corner; w: flags (kReceivesShadows)
    static constexpr float kReceivesShadows = 1.0f;
};

struct DrawBatch {
    std::shared_ptr<const engine::Mesh> mesh;
    engine::SurfaceKind surface = engine::SurfaceKind::Plain;
    int first = 0;  // index into DrawList::instances
    int count = 0;
};

struct DrawList {
    std::vector<DrawInstance> instances;
    std::vector<DrawBatch> opaque;
    std::vector<DrawBatch> translucent;
    int objectsInView = 0;     // entries kept (instances of all batches)
    int culledByFrustum = 0;   // entries outside the view volume
    int culledByDistance = 0;  // entries beyond their draw distance
    void Clear();
};

class SceneBatcher {
public:
    struct Entry {
        const engine::MeshRenderer* renderer = nullptr;
        std::shared_ptr<const engine::Mesh> mesh;
        std::shared_ptr<const engine::Mesh> lowMesh;  // the low-detail copy of a round primitive, else null
        engine::Matrix4x4 model;
        engine::Bounds bounds;  // world
        float radius = 0.0f;    // half the box's diagonal
        engine::Color color;
        engine::SurfaceKind surface = engine::SurfaceKind::Plain;
        float lanes = 1.0f;
        engine::Vector3 localMin;  // mesh box in the object's axes, metres
        engine::Vector3 localMax;
        int layer = 0;
        bool drawn = true;  // false for shadows-only renderers
        bool castsShadows = true;
        bool receivesShadows = true;
        bool translucent = false;
    };

    struct View {
        engine::Frustum frustum;
        engine::Vector3 eye;
        float drawDistance = 1000.0f;  // metres, for the largest objects
        int cullingMask = -1;
        // Pixels a metre covers one metre in front of the camera (viewport height / 2 / tan(fov / 2)); for
        // an orthographic view, pixels per metre at any distance.
        float pixelScale = 600.0f;
        bool orthographic = false;
        float lodBias = 1.0f;
        // Off: every entry of the camera's layers is drawn, one draw call each (the plain way, kept as a
        // benchmark's baseline and for looking into drawing faults).
        bool cullAndBatch = true;
    };

    void Gather();
    const std::vector<Entry>& entries() const { return entries_; }
    const std::vector<engine::LineRenderer*>& lines() const { return lines_; }

    // The farthest an entry of this size is drawn when the view's draw distance is `drawDistance`: people and
    // props at about half of it, buildings at all of it.
    static float DrawDistanceFor(float radius, float drawDistance);
    // Pixels of radius above which round primitives are drawn in full detail (at LOD bias 1).
    static constexpr float kFullDetailPixels = 40.0f;
    // Below this radius in pixels an entry is not drawn at all.
    static constexpr float kSmallestPixels = 0.5f;

    void BuildCameraBatches(const View& view, DrawList& out) const;
    // Casters inside `lightVolume` (the light's box for one shadow cascade) whose nearest point lies within
    // `shadowDistance` of the view's eye; translucent surfaces cast no shadow.
    void BuildShadowBatches(const engine::Frustum& lightVolume, const View& view, float shadowDistance,
                            DrawList& out) const;

private:
    struct Item {
        int entry;
        float distance;
        const engine::Mesh* mesh;  // the level of detail drawn
    };
    void Emit(std::vector<Item>& items, bool nearestFirst, bool batch, DrawList& out,
              std::vector<DrawBatch>& batches) const;

    // Whether a mesh's own vertex colours are see-through anywhere (skid marks, decals), by mesh and version.
    bool SeeThroughVertices(const std::shared_ptr<const engine::Mesh>& mesh);

    std::vector<Entry> entries_;
    std::vector<engine::LineRenderer*> lines_;
    struct VertexAlpha {
        std::weak_ptr<const engine::Mesh> mesh;
        std::uint64_t version = 0;
        bool seeThrough = false;
    };
    std::unordered_map<const engine::Mesh*, VertexAlpha> vertexAlpha_;
};

}  // namespace desktop
