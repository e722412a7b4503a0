/*
 * Turns a scene's colliders into one flat list of world-space triangles, each with an area number,
 * as input for a mesh build. Collect walks the game objects, drops those ruled out by layer,
 * rigidbody, navigation component or modifier, and picks the area; each remaining collider goes to
 * the helper for its shape. The helpers end in AddTriangle, which refuses corners that are not
 * finite. Facing is kept consistent: solid shapes are wound outward from their centre, while
 * meshes keep their own winding.
 */
#include "engine/navigation/NavMeshInputGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshAreas.h"
#include "engine/navigation/NavMeshModifier.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

namespace {

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Adds a triangle wound so that its normal (Cross(b - a, c - a)) points away from `inside`.
void AddOutward(NavMeshInputGeometry& g, const Vector3& a, const Vector3& b, const Vector3& c,
                const Vector3& inside, unsigned char area) {
    // The test runs on transformed points, so it also holds under a mirroring transform. It relies
    // on the shape being convex with `inside` within it. A dot product of zero, as for a flattened
    // shape, keeps the given order.
    const Vector3 n = Vector3::Cross(b - a, c - a);
    const Vector3 mid = (a + b + c) * (1.0f / 3.0f);
    if (Vector3::Dot(n, mid - inside) < 0.0f)
        g.AddTriangle(a, c, b, area);
    else
        g.AddTriangle(a, b, c, area);
}

// A capsule (or, with height <= 2 radius, a sphere) along local axis `axis`, as rings of a low-poly solid.
void AddRounded(NavMeshInputGeometry& g, const Matrix4x4& m, const Vector3& center, float radius,
                float height, int axis, unsigned char area) {
    constexpr int kSegments = 12;
    constexpr int kCapRings = 3;
    // Half the length of the straight part. Height 2 with radius 0.5 gives 0.5; a sphere passes
    // twice its radius and gets 0.
    const float half = std::max(0.0f, height * 0.5f - radius);
    auto local = [&](float along, float r, float angle) {
        float a[3];
        // The ring lies in the two other axes, taken cyclically: for axis 1 the height goes to y,
        // the cosine to z and the sine to x.
        a[axis] = along;
        a[(axis + 1) % 3] = r * std::cos(angle);
        a[(axis + 2) % 3] = r * std::sin(angle);
        return center + Vector3(a[0], a[1], a[2]);
    };
    // Ring profile from the bottom pole to the top pole.
    std::vector<std::pair<float, float>> rings;  // (along, ring radius)
    // Each cap has four rings, at 0, 30, 60 and 90 degrees. With radius 0.5 and half 0.5 the lower
    // cap runs from -1.0 with ring radius 0 to -0.5 with ring radius 0.5, and the upper cap
    // mirrors it.
    for (int i = 0; i <= kCapRings; ++i) {
        const float t = static_cast<float>(i) / kCapRings * 1.5707963f;
        rings.push_back({-half - radius * std::cos(t), radius * std::sin(t)});
    }
    for (int i = 0; i <= kCapRings; ++i) {
        const float t = static_cast<float>(i) / kCapRings * 1.5707963f;
        rings.push_back({half + radius * std::sin(t), radius * std::cos(t)});
    }
    const Vector3 centre = m.MultiplyPoint3x4(center);
    for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
        for (int s = 0; s < kSegments; ++s) {
            const float a0 = 6.2831853f * s / kSegments, a1 = 6.2831853f * (s + 1) / kSegments;
            const Vector3 p00 = m.MultiplyPoint3x4(local(rings[r].first, rings[r].second, a0));
            const Vector3 p01 = m.MultiplyPoint3x4(local(rings[r].first, rings[r].second, a1));
            const Vector3 p10 = m.MultiplyPoint3x4(local(rings[r + 1].first, rings[r + 1].second, a0));
            const Vector3 p11 = m.MultiplyPoint3x4(local(rings[r + 1].first, rings[r + 1].second, a1));
            // At a pole the ring shrinks to a point and one triangle of each quad collapses, so it
            // is left out. The small threshold is there because the cosine at the top pole need
            // not come out as exactly zero. Seven bands of 12 segments thus give 144 triangles
            // instead of 168.
            if (rings[r].second > 1e-6f) AddOutward(g, p00, p01, p11, centre, area);
            if (rings[r + 1].second > 1e-6f) AddOutward(g, p00, p11, p10, centre, area);
        }
    }
}

void AddMesh(NavMeshInputGeometry& g, const Matrix4x4& m, const MeshCollider& mesh, unsigned char area) {
    const auto& v = mesh.vertices();
    const auto& t = mesh.triangles();
    std::vector<Vector3> world;
    world.reserve(v.size());
    for (const Vector3& p : v) world.push_back(m.MultiplyPoint3x4(p));
    // A mirroring transform turns the winding over; put it back so that front faces stay front faces.
    const Vector3 ax = m.MultiplyVector(Vector3::right()), ay = m.MultiplyVector(Vector3::up()),
                  az = m.MultiplyVector(Vector3::forward());
    // The sign of the triple product tells handedness: scale (-1,1,1) turns right into (-1,0,0),
    // the cross product with up is (0,0,-1), and the dot with forward is -1. A mesh may be open
    // and has no inside point, so AddOutward would not do.
    const bool mirrored = Vector3::Dot(Vector3::Cross(ax, ay), az) < 0.0f;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const int a = t[i], b = t[i + 1], c = t[i + 2];
        // Triangles with an index outside the vertex list are skipped here and do not count in
        // droppedTriangles.
        if (a < 0 || b < 0 || c < 0) continue;
        const auto n = static_cast<int>(world.size());
        if (a >= n || b >= n || c >= n) continue;
        if (mirrored)
            g.AddTriangle(world[a], world[c], world[b], area);
        else
            g.AddTriangle(world[a], world[b], world[c], area);
    }
}

// The modifier that governs `object`: the nearest enabled one on it or above it that reaches it.
const NavMeshModifier* GoverningModifier(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const NavMeshModifier* modifier = t->gameObject().GetComponent<NavMeshModifier>();
        if (!modifier || !modifier->enabled()) continue;
        // A modifier on a parent that does not affect children is passed over, and the search goes
        // on upwards.
        if (t != &object.transform() && !modifier->affectsChildren) continue;
        return modifier;
    }
    return nullptr;
}

bool HasBodyAbove(const GameObject& object) {
    // Starts at the object itself, so a Rigidbody on the same object counts too.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (t->gameObject().GetComponent<Rigidbody>()) return true;
    return false;
}

// Colliders below an agent or obstacle are excluded with it; otherwise the mesh would be built
// around something that the crowd moves or carves separately.
bool IsNavigationActor(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const GameObject& go = t->gameObject();
        if (go.GetComponent<NavMeshAgent>() || go.GetComponent<NavMeshObstacle>()) return true;
    }
    return false;
}

}  // namespace

Bounds NavMeshInputGeometry::bounds() const {
    if (verts.empty()) return Bounds();
    Vector3 lo(verts[0], verts[1], verts[2]), hi = lo;
    for (std::size_t i = 0; i + 2 < verts.size(); i += 3) {
        const Vector3 p(verts[i], verts[i + 1], verts[i + 2]);
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    Bounds b;
    b.SetMinMax(lo, hi);
    return b;
}

void NavMeshInputGeometry::AddBox(const Matrix4x4& m, const Vector3& center, const Vector3& size,
                                  unsigned char area) {
    const Vector3 h = size * 0.5f;
    Vector3 p[8];
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the sides: corner 5 is binary 101, so +x, -y, +z.
        const Vector3 local(center.x + ((i & 1) ? h.x : -h.x), center.y + ((i & 2) ? h.y : -h.y),
                            center.z + ((i & 4) ? h.z : -h.z));
        p[i] = m.MultiplyPoint3x4(local);
    }
    const Vector3 centre = m.MultiplyPoint3x4(center);
    // Faces as corner quads (bit 0: x, bit 1: y, bit 2: z).
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (const auto& f : kFaces) {
        // Each quad is split along the diagonal from its first to its third corner. The table
        // lists corners in order around the face, but not in a consistent winding, which
        // AddOutward settles.
        AddOutward(*this, p[f[0]], p[f[1]], p[f[2]], centre, area);
        AddOutward(*this, p[f[0]], p[f[2]], p[f[3]], centre, area);
    }
}

void NavMeshInputGeometry::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c,
                                       unsigned char area) {
    if (!Finite(a) || !Finite(b) || !Finite(c)) {
        ++droppedTriangles;
        return;
    }
    // Corners are not shared between triangles, so the arrays stay in step: triangle n owns
    // vertices 3n to 3n + 2 and entry n of `areas`.
    const int base = static_cast<int>(verts.size() / 3);
    for (const Vector3* p : {&a, &b, &c}) {
        verts.push_back(p->x);
        verts.push_back(p->y);
        verts.push_back(p->z);
    }
    tris.push_back(base);
    tris.push_back(base + 1);
    tris.push_back(base + 2);
    areas.push_back(area);
}

NavMeshInputGeometry NavMeshInputGeometry::Collect(Scene& scene, const NavMeshBuildSettings& settings) {
    NavMeshInputGeometry g;
    const bool limited = settings.buildBounds.extents().sqrMagnitude() > 0.0f;
    for (GameObject* object : scene.GetAllGameObjects()) {
        if (!object->activeInHierarchy()) continue;
        // A layer number outside 0 to 31 is treated as layer 0, which keeps the shift below in
        // range.
        const int layer = (object->layer >= 0 && object->layer < 32) ? object->layer : 0;
        if ((settings.layerMask & (1 << layer)) == 0) continue;
        std::vector<Collider*> colliders = object->GetComponents<Collider>();
        if (colliders.empty()) continue;
        if (HasBodyAbove(*object) || IsNavigationActor(*object)) continue;
        const NavMeshModifier* modifier = GoverningModifier(*object);
        if (modifier && modifier->ignoreFromBuild) continue;
        if (settings.collectGeometry == NavMeshCollectGeometry::MarkedSurfaces && !modifier) continue;
        int area = settings.defaultArea;
        if (modifier && modifier->overrideArea) area = modifier->area;
        // Areas are stored one higher, so area 0 becomes 1 and stays distinct from 0, which marks
        // a surface nobody may walk on. Such geometry is still added, because it has to block the
        // space it fills.
        const unsigned char buildArea =
            (area < 0 || area >= NavMeshAreas::kCount || area == NavMeshAreas::NotWalkable)
                ? 0
                : static_cast<unsigned char>(area + 1);
        const Matrix4x4& m = object->transform().localToWorldMatrix();
        for (Collider* c : colliders) {
            if (!c->enabled() || c->isTrigger()) continue;
            if (dynamic_cast<WheelCollider*>(c) || dynamic_cast<CharacterController*>(c)) continue;
            // Whole colliders are tested, so triangles of one that overlaps the box may reach
            // beyond it.
            if (limited && !settings.buildBounds.Intersects(c->bounds())) continue;
            const Collider::ShapeInfo s = c->shapeInfo();
            switch (s.kind) {
                case Collider::ShapeInfo::Kind::Box:
                    g.AddBox(m, s.center, s.size, buildArea);
                    break;
                case Collider::ShapeInfo::Kind::Sphere:
                    AddRounded(g, m, s.center, s.radius, 2.0f * s.radius, 1, buildArea);
                    break;
                case Collider::ShapeInfo::Kind::Capsule:
                    // The direction is clamped because AddRounded uses it as an index into three
                    // coordinates.
                    AddRounded(g, m, s.center, s.radius, s.height, std::clamp(s.direction, 0, 2), buildArea);
                    break;
                case Collider::ShapeInfo::Kind::Mesh:
                    if (const auto* mesh = dynamic_cast<const MeshCollider*>(c))
                        AddMesh(g, m, *mesh, buildArea);
                    break;
                case Collider::ShapeInfo::Kind::None:
                    break;
            }
            ++g.sourceCount;
        }
    }
    // Bad corners are reported once as a total for the whole scene, not per collider.
    if (g.droppedTriangles > 0)
        g.warnings.push_back("NavMesh: " + std::to_string(g.droppedTriangles) +
                             " triangles with a corner that is not a finite number were left out");
    return g;
}

}  // namespace engine
