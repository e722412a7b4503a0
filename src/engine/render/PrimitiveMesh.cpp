/*
 * Generates the built-in meshes in code and caches them. Create picks segment and ring counts from
 * the detail, has a generator fill a Builder with vertices and then with triangles that refer to
 * them by index, and turns the result into a Mesh through Finish. Curved surfaces come from a
 * profile spun around the Y axis, flat ones from explicit corners. Shared and SharedLow keep
 * separate tables of finished meshes, and LowDetailOf links the two by comparing addresses.
 */
#include "engine/render/PrimitiveMesh.h"

#include <array>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Collects vertices and triangles; every triangle is wound so that its front faces along the normals of its
// vertices (clockwise seen from the front), whatever order the generator hands the corners in.
struct Builder {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<int> triangles;

    // The three arrays grow together, so the returned index addresses the same vertex in all of
    // them. Normals may be passed at any non-zero length.
    int Add(const Vector3& p, const Vector3& n, const Vector2& uv) {
        positions.push_back(p);
        normals.push_back(n.normalized());
        uvs.push_back(uv);
        return static_cast<int>(positions.size()) - 1;
    }

    // Compares the geometric normal of a, b, c with the sum of the vertex normals and swaps two
    // corners when they disagree. Example: with upward normals, (0,0,0), (1,0,0), (1,0,1) gives
    // the cross product (0,-1,0), so the order stored is a, c, b.
    void Triangle(int a, int b, int c) {
        const Vector3 face = Vector3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
        if (face.sqrMagnitude() < 1e-14f) return;  // degenerate (a pole of a sphere)
        const Vector3 n = normals[a] + normals[b] + normals[c];
        if (Vector3::Dot(face, n) < 0.0f) std::swap(b, c);
        triangles.insert(triangles.end(), {a, b, c});
    }

    // Splits along the a-c diagonal. Corners given crosswise instead of around the edge would make
    // the two triangles overlap.
    void QuadFace(int a, int b, int c, int d) {  // corners in order around the quad
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // Moves the arrays out, so a Builder yields one mesh and is not filled again afterwards.
    std::shared_ptr<Mesh> Finish(const char* name) {
        auto mesh = std::make_shared<Mesh>(name);
        mesh->SetVertices(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->SetUVs(std::move(uvs));
        mesh->SetTriangles(std::move(triangles));
        mesh->RecalculateTangents();
        return mesh;
    }
};

void Cube(Builder& b) {
    const std::array<Vector3, 6> normals{Vector3::right(), Vector3::left(),    Vector3::up(),
                                         Vector3::down(),  Vector3::forward(), Vector3::back()};
    for (const Vector3& n : normals) {
        // Two axes spanning the face.
        const Vector3 u = std::fabs(n.y) > 0.5f ? Vector3::right() : Vector3::Cross(Vector3::up(), n);
        const Vector3 v = Vector3::Cross(n, u);
        const Vector3 c = n * 0.5f;
        // Corners belong to one face alone; sharing them between faces would blend the normals and
        // round off the edges.
        const int i0 = b.Add(c - u * 0.5f - v * 0.5f, n, {0, 0});
        const int i1 = b.Add(c + u * 0.5f - v * 0.5f, n, {1, 0});
        const int i2 = b.Add(c + u * 0.5f + v * 0.5f, n, {1, 1});
        const int i3 = b.Add(c - u * 0.5f + v * 0.5f, n, {0, 1});
        b.QuadFace(i0, i1, i2, i3);
    }
}

// A surface of revolution around Y: rings of (radius, y, normal) profile points.
struct ProfilePoint {
    float radius;
    float y;
    float normalRadial;  // normal = (normalRadial * outward, normalY)
    float normalY;
};

// Appends one ring of vertices per profile point and joins neighbouring rings with quads. Texture
// v advances evenly per ring, not by distance along the profile, from vMin at the first point to
// vMax at the last.
void Revolve(Builder& b, const std::vector<ProfilePoint>& profile, int segments, float vMin, float vMax) {
    // Indices are offset by what the builder already holds, so a surface can be added after
    // others.
    const int first = static_cast<int>(b.positions.size());
    for (std::size_t r = 0; r < profile.size(); ++r) {
        const ProfilePoint& p = profile[r];
        const float v = profile.size() > 1 ? vMin + (vMax - vMin) * static_cast<float>(r) /
                                                        static_cast<float>(profile.size() - 1)
                                           : vMin;
        // Runs one step past the last segment: the closing column repeats the position of the
        // first but has u = 1 instead of 0. Without it the last strip would squeeze the whole
        // texture backwards.
        for (int s = 0; s <= segments; ++s) {
            const float a = Mathf::PI * 2.0f * static_cast<float>(s) / static_cast<float>(segments);
            const Vector3 out(std::sin(a), 0.0f, std::cos(a));
            b.Add(out * p.radius + Vector3(0.0f, p.y, 0.0f),
                  out * p.normalRadial + Vector3(0.0f, p.normalY, 0.0f),
                  {static_cast<float>(s) / static_cast<float>(segments), v});
        }
    }
    const int row = segments + 1;
    for (std::size_t r = 0; r + 1 < profile.size(); ++r)
        for (int s = 0; s < segments; ++s) {
            // With 24 segments a row is 25 vertices, so r = 1, s = 2 gives the corners 27, 28, 53
            // and 52 when first is 0.
            const int i0 = first + static_cast<int>(r) * row + s;
            b.QuadFace(i0, i0 + 1, i0 + row + 1, i0 + row);
        }
}

// A fan around a centre vertex. The rim has its own vertices, since the side of a cylinder needs
// outward normals at the same positions. The texture shows the circle inscribed in the unit
// square.
void Disc(Builder& b, float y, float radius, bool top, int segments) {
    const Vector3 n = top ? Vector3::up() : Vector3::down();
    const int centre = b.Add({0.0f, y, 0.0f}, n, {0.5f, 0.5f});
    const int first = static_cast<int>(b.positions.size());
    for (int s = 0; s <= segments; ++s) {
        const float a = Mathf::PI * 2.0f * static_cast<float>(s) / static_cast<float>(segments);
        b.Add({std::sin(a) * radius, y, std::cos(a) * radius}, n,
              {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    for (int s = 0; s < segments; ++s) b.Triangle(centre, first + s, first + s + 1);
}

// Returns rings + 1 points ordered by rising y, so a lower and an upper half can be chained.
// Example: the lower half with 2 rings, centreY -0.5 and radius 0.5 has angles 90, 45 and 0
// degrees; the middle point has radius 0.354 and y -0.854.
std::vector<ProfilePoint> Hemisphere(float centreY, float radius, bool upper, int rings) {
    std::vector<ProfilePoint> out;
    for (int i = 0; i <= rings; ++i) {
        // From the pole to the equator for the lower half (bottom to top order overall).
        const float t = static_cast<float>(i) / static_cast<float>(rings);
        const float phi = upper ? t * Mathf::PI * 0.5f : (1.0f - t) * Mathf::PI * 0.5f;  // angle from equator
        const float sign = upper ? 1.0f : -1.0f;
        const float c = std::cos(phi), s = std::sin(phi);
        out.push_back({radius * c, centreY + sign * radius * s, c, sign * s});
    }
    return out;
}

}  // namespace

const char* PrimitiveMesh::Name(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere:
            return "Sphere";
        case PrimitiveType::Capsule:
            return "Capsule";
        case PrimitiveType::Cylinder:
            return "Cylinder";
        case PrimitiveType::Cube:
            return "Cube";
        case PrimitiveType::Plane:
            return "Plane";
        case PrimitiveType::Quad:
            return "Quad";
    }
    return "Mesh";
}

std::shared_ptr<Mesh> PrimitiveMesh::Create(PrimitiveType type) {
    return Create(type, Detail::Full);
}

std::shared_ptr<Mesh> PrimitiveMesh::Create(PrimitiveType type, Detail detail) {
    Builder b;
    const bool low = detail == Detail::Low;
    const int segments = low ? 10 : 24;
    const int sphereRings = low ? 3 : 8;
    const int capsuleRings = low ? 2 : 6;
    switch (type) {
        case PrimitiveType::Cube:
            Cube(b);
            break;
        case PrimitiveType::Sphere: {
            std::vector<ProfilePoint> profile = Hemisphere(0.0f, 0.5f, false, sphereRings);
            std::vector<ProfilePoint> upper = Hemisphere(0.0f, 0.5f, true, sphereRings);
            // Both halves contain the equator at y = 0, so the upper copy is skipped; keeping it
            // would add a band of zero height. Full detail gives 9 + 8 = 17 rings.
            profile.insert(profile.end(), upper.begin() + 1, upper.end());
            Revolve(b, profile, segments, 0.0f, 1.0f);
            break;
        }
        case PrimitiveType::Capsule: {
            std::vector<ProfilePoint> profile = Hemisphere(-0.5f, 0.5f, false, capsuleRings);
            std::vector<ProfilePoint> upper = Hemisphere(0.5f, 0.5f, true, capsuleRings);
            // Here the two equators lie at y = -0.5 and 0.5, so both stay and the quads between
            // them form the straight side.
            profile.insert(profile.end(), upper.begin(), upper.end());  // equator rings joined by the side
            Revolve(b, profile, segments, 0.0f, 1.0f);
            break;
        }
        case PrimitiveType::Cylinder:
            Revolve(b, {{0.5f, -1.0f, 1.0f, 0.0f}, {0.5f, 1.0f, 1.0f, 0.0f}}, segments, 0.0f, 1.0f);
            Disc(b, 1.0f, 0.5f, true, segments);
            Disc(b, -1.0f, 0.5f, false, segments);
            break;
        case PrimitiveType::Plane: {
            constexpr int kCells = 10;
            for (int z = 0; z <= kCells; ++z)
                for (int x = 0; x <= kCells; ++x)
                    b.Add({-5.0f + static_cast<float>(x), 0.0f, -5.0f + static_cast<float>(z)}, Vector3::up(),
                          {static_cast<float>(x) / kCells, static_cast<float>(z) / kCells});
            for (int z = 0; z < kCells; ++z)
                for (int x = 0; x < kCells; ++x) {
                    // Rows hold 11 vertices, one more than the cells. Cell x = 3, z = 2 starts at
                    // 25 and uses 25, 26, 37 and 36.
                    const int i0 = z * (kCells + 1) + x;
                    b.QuadFace(i0, i0 + 1, i0 + kCells + 2, i0 + kCells + 1);
                }
            break;
        }
        case PrimitiveType::Quad: {
            const Vector3 n = Vector3::back();
            const int i0 = b.Add({-0.5f, -0.5f, 0.0f}, n, {0, 0});
            const int i1 = b.Add({0.5f, -0.5f, 0.0f}, n, {1, 0});
            const int i2 = b.Add({0.5f, 0.5f, 0.0f}, n, {1, 1});
            const int i3 = b.Add({-0.5f, 0.5f, 0.0f}, n, {0, 1});
            b.QuadFace(i0, i1, i2, i3);
            break;
        }
    }
    auto mesh = b.Finish(Name(type));
    // Added for every type, so a low-detail cube is named "Cube (low)" although its geometry is
    // the same.
    if (low) mesh->name += " (low)";
    return mesh;
}

std::shared_ptr<const Mesh> PrimitiveMesh::Shared(PrimitiveType type) {
    // Indexed by the enum value, so a new PrimitiveType needs a larger array here and in
    // SharedLow. The cache keeps a reference, which holds the mesh's address steady for
    // LowDetailOf.
    static std::array<std::shared_ptr<const Mesh>, 6> cache;
    auto& slot = cache[static_cast<std::size_t>(type)];
    if (!slot) slot = Create(type);
    return slot;
}

std::shared_ptr<const Mesh> PrimitiveMesh::SharedLow(PrimitiveType type) {
    static std::array<std::shared_ptr<const Mesh>, 6> cache;
    auto& slot = cache[static_cast<std::size_t>(type)];
    if (!slot) slot = Create(type, Detail::Low);
    return slot;
}

// Matches by address, not by shape: a sphere from Create is not recognised. The comparison builds
// shared meshes that do not exist yet, as far as the search goes.
std::shared_ptr<const Mesh> PrimitiveMesh::LowDetailOf(const Mesh* mesh) {
    if (mesh == nullptr) return nullptr;
    for (PrimitiveType type : {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder})
        if (Shared(type).get() == mesh) return SharedLow(type);
    return nullptr;
}

}  // namespace engine
