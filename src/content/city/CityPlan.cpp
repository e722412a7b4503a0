// CityPlan: the static solids of the city. Index: roads and intersections - blocks (bases, kerbs, special
// grounds) - buildings - water (beds, quays, piers, ramps) - landmarks (park, helipad, airfield, aprons,
// strips, barriers) - garages' walls.
//
// Heights: roads and intersections have their top at y = 0, blocks and sidewalks at the kerb height. Boxes
// are kept under about 120 m on a side (long ones are cut in pieces): ray queries against one huge box lose
// centimetres of precision, which a car's wheels would feel.

#include "content/city/CityPlan.h"

#include "content/city/CityMaterials.h"

#include <algorithm>
#include <cmath>

#include "engine/navigation/NavMeshSources.h"

namespace content {

namespace {

using engine::Color;
using engine::Quaternion;
using engine::SurfaceKind;
using engine::Vector3;

// Longest horizontal side that AddCut lets a piece have. Barriers are turned, so Landmarks cuts
// them by a limit of its own.
constexpr float kMaxPiece = 120.0f;
constexpr float kRoadDepth = 0.5f;  // thickness of road slabs below y = 0
// These colours carry alpha 1 because alpha 0, the default in Box and Flat, means the usual colour
// of the surface kind.
const Color kKerb{0.74f, 0.73f, 0.7f, 1.0f};
const Color kConcrete{0.6f, 0.6f, 0.58f, 1.0f};
const Color kWood{0.45f, 0.32f, 0.2f, 1.0f};
const Color kStripe{0.93f, 0.93f, 0.9f, 1.0f};
const Color kBark{0.36f, 0.25f, 0.16f, 1.0f};
const Color kLeaves{0.2f, 0.45f, 0.18f, 1.0f};
const Color kPad{0.25f, 0.26f, 0.28f, 1.0f};
const Color kPadMark{0.95f, 0.8f, 0.15f, 1.0f};
const Color kGarage{0.7f, 0.66f, 0.6f, 1.0f};

// Turns two opposite corners into the centre and size that a CitySolid stores. `min` must lie
// below `max` on each axis, as nothing here swaps them. Rotation, walkable area, collider and
// visibility keep the struct's defaults until the caller changes them.
CitySolid Box(std::string name, std::string group, const Vector3& min, const Vector3& max,
              SurfaceKind surface, const Color& color = {0, 0, 0, 0}) {
    CitySolid s;
    s.name = std::move(name);
    s.group = std::move(group);
    s.center = (min + max) * 0.5f;
    s.size = max - min;
    s.surface = surface;
    s.color = color;
    return s;
}

// Adds `s` cut into pieces of at most kMaxPiece along x and z (named name, name_1, ...).
void AddCut(std::vector<CitySolid>& out, const CitySolid& s) {
    // Rounding up keeps each piece within the limit: 250 m gives ceil(2.08) = 3 pieces of 83.3 m.
    // The lower bound of 1 keeps a side of zero length from causing a division by zero below.
    const int nx = std::max(1, static_cast<int>(std::ceil(s.size.x / kMaxPiece)));
    const int nz = std::max(1, static_cast<int>(std::ceil(s.size.z / kMaxPiece)));
    // A turned solid stays whole whatever its length, because the cuts below are laid along the
    // world axes from an unturned corner.
    if ((nx == 1 && nz == 1) || s.rotation != Quaternion::identity()) {
        out.push_back(s);
        return;
    }
    const Vector3 min = s.center - s.size * 0.5f;
    const float dx = s.size.x / nx, dz = s.size.z / nz;
    // Counts across both loops, so pieces in different rows never share a name.
    int k = 0;
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i) {
            CitySolid piece = s;
            // Pieces meet edge to edge. For 250 m starting at x = 0 the centres are 41.7, 125 and
            // 208.3. Height and all other settings come from the copy of `s`, so callers must set
            // the lanes, area and flags before calling AddCut.
            piece.center = Vector3(min.x + dx * (i + 0.5f), s.center.y, min.z + dz * (j + 0.5f));
            piece.size = Vector3(dx, s.size.y, dz);
            if (k > 0) piece.name += "_" + std::to_string(k);
            ++k;
            out.push_back(std::move(piece));
        }
}

// Box for ground layers: `top` is the height of the upper face and `depth` reaches down from it.
// With top 0.15 and depth 0.65 the slab spans y = -0.5 to 0.15.
CitySolid Flat(std::string name, std::string group, const CityRect& r, float top, float depth,
               SurfaceKind surface, const Color& color = {0, 0, 0, 0}) {
    return Box(std::move(name), std::move(group), {r.minX, top - depth, r.minZ}, {r.maxX, top, r.maxZ},
               surface, color);
}

// A slab whose top surface runs from `a` to `b` (its centre line), `width` wide and `thickness` deep.
CitySolid Slab(std::string name, std::string group, const Vector3& a, const Vector3& b, float width,
               float thickness, SurfaceKind surface, const Color& color) {
    CitySolid s;
    s.name = std::move(name);
    s.group = std::move(group);
    const Vector3 along = b - a;
    const float length = along.magnitude();
    // Turns the slab's local z axis onto the line, which is why the length goes into size.z below.
    // The lower bound on the length avoids dividing by zero when both ends coincide.
    s.rotation = Quaternion::FromToRotation(Vector3::forward(), along * (1.0f / std::max(length, 1e-4f)));
    const Vector3 up = s.rotation * Vector3::up();
    // The centre moves down by half the thickness along the slab's own up, not the world's, so the
    // top face stays on the line for sloping ramps too. A level slab 0.5 thick at y = 0 gets its
    // centre at -0.25.
    s.center = (a + b) * 0.5f - up * (thickness * 0.5f);
    s.size = Vector3(width, thickness, length);
    s.surface = surface;
    s.color = color;
    return s;
}

// Lays a square slab on each intersection, then a slab between the squares for each road, and that
// road's crossings on top. The squares are aligned to the world axes, so a road along x or z ends
// exactly at their edges.
void Roads(const CityData& c, std::vector<CitySolid>& out) {
    const float half = c.carriageway * 0.5f;
    for (const CityIntersection& x : c.intersections) {
        CitySolid s = Box("Intersection_" + x.id, "Roads", {x.x - half, -kRoadDepth, x.z - half},
                          {x.x + half, 0.0f, x.z + half}, SurfaceKind::Road);
        // Zero lanes is a set value, distinct from the default -1 that means none was given.
        s.lanes = 0.0f;
        s.navArea = CityAreas::Road;
        out.push_back(s);
    }
    for (const CityRoad& r : c.roads) {
        // The indices are used unchecked, so they must already point at valid intersections. The
        // two must also lie further apart than one carriageway, or the trimmed ends below would
        // pass each other.
        const CityIntersection& a = c.intersections[static_cast<std::size_t>(r.fromIndex)];
        const CityIntersection& b = c.intersections[static_cast<std::size_t>(r.toIndex)];
        const Vector3 pa(a.x, 0.0f, a.z), pb(b.x, 0.0f, b.z);
        const Vector3 dir = (pb - pa).normalized();
        // Trims half a carriageway off each end so that the road does not overlap the squares.
        // With centres at x = 0 and 100 and a carriageway of 10, the slab runs from 5 to 95.
        const Vector3 from = pa + dir * half, to = pb - dir * half;
        CitySolid s = Slab(r.id, "Roads", from, to, r.width, kRoadDepth, SurfaceKind::Road, {0, 0, 0, 0});
        // The data counts lanes over both directions, while the solid wants them per direction: 4
        // becomes 2, and 3 or 1 becomes 1.
        s.lanes = static_cast<float>(std::max(1, r.lanes / 2));
        s.navArea = CityAreas::Road;
        out.push_back(s);
        // Its crossings: a thin walkable strip (the pedestrians' way over) and its white stripes.
        for (const CityCrossing& x : c.crossings) {
            // Crossings are matched to roads by id, so one that names no existing road adds
            // nothing.
            if (x.road != r.id) continue;
            const Vector3 mid =
                x.atStart ? from + dir * (1.0f + x.width * 0.5f) : to - dir * (1.0f + x.width * 0.5f);
            // Horizontal direction across the road, used to spread the stripes from one edge to
            // the other.
            const Vector3 side = Vector3::Cross(Vector3::up(), dir).normalized();
            CitySolid walk =
                Slab("Crossing_" + x.id, "Crossings", mid - dir * (x.width * 0.5f) + Vector3(0, 0.01f, 0),
                     mid + dir * (x.width * 0.5f) + Vector3(0, 0.01f, 0), r.width, 0.02f, SurfaceKind::Plain,
                     kStripe);
            // Hidden, yet it keeps its collider and navigation flags, so AddTo still passes it on.
            // Its top lies 1 cm above the road, and it spans the full road width.
            walk.visible = false;
            walk.navArea = CityAreas::Crossing;
            out.push_back(walk);
            // About one stripe per 1.2 m of road width, and never fewer than two. A road 8 m wide
            // gets 6.
            const int stripes = std::max(2, static_cast<int>(r.width / 1.2f));
            for (int i = 0; i < stripes; ++i) {
                // Centres the stripes in equal shares of the width. For 8 m and 6 stripes the
                // share is 1.33 m, so the offsets run from -3.33 to 3.33.
                const float t = -r.width * 0.5f + (i + 0.5f) * (r.width / stripes);
                CitySolid stripe = Slab("Stripe_" + x.id + "_" + std::to_string(i), "Crossings",
                                        mid + side * t - dir * (x.width * 0.5f) + Vector3(0, 0.012f, 0),
                                        mid + side * t + dir * (x.width * 0.5f) + Vector3(0, 0.012f, 0),
                                        0.55f, 0.01f, SurfaceKind::Plain, kStripe);
                // Stripes are only drawn: the hidden strip already stands for the crossing in the
                // walkable mesh, and 1.2 cm ridges should not be felt by wheels.
                stripe.collider = false;
                stripe.navigation = false;
                out.push_back(stripe);
            }
        }
    }
}

// Stacks thin layers on each block: the base, then a lawn or tarmac for parks and car parks, then
// the kerb stones. Bases reach down to y = -0.5, level with the underside of the roads. The group
// name "Blocks" matters beyond the grouping, since Landmarks uses it to find solids to deepen at
// the water.
void Blocks(const CityData& c, std::vector<CitySolid>& out) {
    const float top = c.kerbHeight;
    for (const CityBlock& b : c.blocks) {
        // The base: paving from kerb to kerb (a park's is grass with a ring of paving).
        CitySolid base = Flat("Block_" + b.id, "Blocks", b.rect, top, 0.5f + top, SurfaceKind::Sidewalk);
        out.push_back(base);
        // Pulls all four sides in by the sidewalk width, leaving a ring of paving visible. A block
        // must be wider than two sidewalks, or this rectangle turns inside out.
        const CityRect inner{b.rect.minX + c.sidewalk, b.rect.minZ + c.sidewalk, b.rect.maxX - c.sidewalk,
                             b.rect.maxZ - c.sidewalk};
        if (b.kind == BlockKind::Park) {
            // Its top is 2 cm above the base so that the two faces do not flicker, and the rest of
            // its 10 cm sinks into the base.
            CitySolid lawn = Flat("Lawn_" + b.id, "Blocks", inner, top + 0.02f, 0.1f, SurfaceKind::Grass);
            out.push_back(lawn);
        } else if (b.kind == BlockKind::CarPark) {
            CitySolid tarmac = Flat("CarPark_" + b.id, "Blocks", inner, top + 0.02f, 0.1f, SurfaceKind::Road);
            tarmac.lanes = 0.0f;
            out.push_back(tarmac);
        }
        // Kerb stones along the four edges.
        const float k = 0.25f;
        // The first two edges take the full length along x, and the other two stop short by `k` at
        // both ends, so no corner is covered twice. On a block 40 m deep from z = 0, the side
        // edges run from 0.25 to 39.75.
        const CityRect edges[4] = {{b.rect.minX, b.rect.minZ, b.rect.maxX, b.rect.minZ + k},
                                   {b.rect.minX, b.rect.maxZ - k, b.rect.maxX, b.rect.maxZ},
                                   {b.rect.minX, b.rect.minZ + k, b.rect.minX + k, b.rect.maxZ - k},
                                   {b.rect.maxX - k, b.rect.minZ + k, b.rect.maxX, b.rect.maxZ - k}};
        for (int i = 0; i < 4; ++i) {
            CitySolid kerb = Flat("Kerb_" + b.id + "_" + std::to_string(i), "Kerbs", edges[i], top + 0.005f,
                                  0.02f, SurfaceKind::Plain, kKerb);
            // Kerb stones are decoration 5 mm above the paving; the base below carries the
            // collision and the walkable surface.
            kerb.collider = false;
            kerb.navigation = false;
            out.push_back(kerb);
        }
    }
    for (const CityArea& s : c.sidewalkStrips)
        AddCut(out, Flat(s.id, "Blocks", s.rect, top, 0.5f + top, SurfaceKind::Sidewalk));
}

void Buildings(const CityData& c, std::vector<CitySolid>& out) {
    // `b.x` and `b.z` are the middle of the footprint, and `base` is the height of the ground it
    // stands on, so the roof ends at base + height.
    auto add = [&](const CityBuilding& b, float base) {
        CitySolid s = Box(b.id, "Buildings", {b.x - b.width * 0.5f, base, b.z - b.depth * 0.5f},
                          {b.x + b.width * 0.5f, base + b.height, b.z + b.depth * 0.5f},
                          SurfaceKind::Building, CityMaterials::BuildingColor(b.style));
        s.navArea = CityAreas::NotWalkable;  // no walking on roofs
        out.push_back(s);
    };
    for (const CityBuilding& b : c.buildings) add(b, c.kerbHeight);
    // Hangars use the same box but start at y = 0, the level of the airfield's runway and apron,
    // which have no kerb.
    for (const CityAirfield& a : c.airfields)
        for (const CityBuilding& h : a.hangars) add(h, 0.0f);
}

// Builds the beds, the drawn water surface, the piers with their posts, and the ramps. Only the
// beds and the surface go through AddCut.
void Water(const CityData& c, std::vector<CitySolid>& out) {
    for (const CityBox& bed : c.beds) {
        CitySolid s = Box(bed.id, "Water", bed.min, bed.max, SurfaceKind::Plain, {0.32f, 0.3f, 0.24f, 1.0f});
        s.navArea = CityAreas::NotWalkable;  // under water
        AddCut(out, s);
    }
    for (const CityWater& w : c.water) {
        // The quay walls along the water's long sides, from the bed up to the ground, are the strips and
        // banks above; here the surface that is drawn.
        CitySolid surface = Box(w.id + "_Surface", "Water", {w.min.x, w.surface - 0.05f, w.min.z},
                                {w.max.x, w.surface, w.max.z}, SurfaceKind::Water);
        // With no collider, the thin surface box holds nothing up: what falls in passes through
        // it.
        surface.collider = false;
        surface.navigation = false;
        AddCut(out, surface);
    }
    for (const CityBox& p : c.piers) {
        CitySolid deck = Box(p.id, "Harbour", p.min, p.max, SurfaceKind::Plain, kWood);
        out.push_back(deck);
        // Posts down to the bed.
        const float bed = c.beds.empty() ? p.min.y - 4.0f : c.beds.front().max.y;
        // Pairs of posts stand every 8 m, starting 3 m in: a pier from z = 0 to 20 gets them at 3,
        // 11 and 19. They end at the underside of the deck. All piers take their depth from the
        // first bed, or reach 4 m below the deck when there is none.
        for (float z = p.min.z + 3.0f; z < p.max.z; z += 8.0f)
            for (float x : {p.min.x + 0.3f, p.max.x - 0.3f}) {
                CitySolid post = Box(p.id + "_Post", "Harbour", {x - 0.2f, bed, z - 0.2f},
                                     {x + 0.2f, p.min.y, z + 0.2f}, SurfaceKind::Plain, kWood);
                post.navArea = CityAreas::NotWalkable;
                out.push_back(post);
            }
    }
    // Slab puts the ramp's top face on the line between its two given points, so these are heights
    // of the driving surface, not of the middle of the slab.
    for (const CityRamp& r : c.ramps)
        out.push_back(
            Slab(r.id, "Harbour", r.from, r.to, r.width, 0.4f, SurfaceKind::Sidewalk, {0, 0, 0, 0}));
}

// Adds the grounds, parks, helipads, airfields and barriers. It also changes solids already in
// `out`, so it has to run after Blocks.
void Landmarks(const CityData& c, std::vector<CitySolid>& out) {
    const float top = c.kerbHeight;
    // Ground below the sidewalk strips that face the water goes down to the bed: the quay walls.
    const float bed = c.beds.empty() ? -0.5f : c.beds.front().max.y;
    for (const CityArea& a : c.aprons) {
        // A bank along the water reaches down to the bed: a wall, not a ledge over nothing.
        const bool bank = std::any_of(c.water.begin(), c.water.end(), [&](const CityWater& w) {
            // Compares edges with 1 cm of slack, as computed floats may differ slightly. Only the
            // z sides count, so the water is taken to run along x.
            return std::fabs(a.rect.minZ - w.max.z) < 0.01f || std::fabs(a.rect.maxZ - w.min.z) < 0.01f;
        });
        // A bank's depth is chosen so that its underside lands on the bed: with top 0.15 and bed
        // -6 it is 6.15. Other aprons end at y = -0.5.
        AddCut(out, Flat(a.id, "Grounds", a.rect, top, (bank ? top - bed : 0.5f + top), SurfaceKind::Grass));
    }
    // Catches sidewalk strips as well as block bases, both of which carry this group. Aprons are
    // in "Grounds" and got their depth above. The check for empty water protects the front()
    // below, and only that first water is compared.
    for (CitySolid& s : out)
        if (s.group == "Blocks" && !c.water.empty()) {
            // Strips along the water reach down to the bed, so the edge is a wall and not a ledge over
            // nothing.
            const CityWater& w = c.water.front();
            // Taking the edges from centre and size is valid here because the solids of this group
            // are not turned.
            const float minZ = s.center.z - s.size.z * 0.5f, maxZ = s.center.z + s.size.z * 0.5f;
            if (std::fabs(maxZ - w.min.z) < 0.01f || std::fabs(minZ - w.max.z) < 0.01f) {
                // The top is read before the size changes, so it stays put while the underside
                // moves to the bed. With t = 0.15 and bed = -6, the height becomes 6.15 and the
                // centre -2.925.
                const float t = s.center.y + s.size.y * 0.5f;
                s.size.y = t - bed;
                s.center.y = (t + bed) * 0.5f;
            }
        }
    for (const CityPark& p : c.parks) {
        for (const CityArea& path : p.paths) {
            // One centimetre above the lawn's top, so the path shows on the grass. It is only
            // drawn; the lawn beneath carries the walkers.
            CitySolid s = Flat(path.id, "Park", path.rect, top + 0.03f, 0.02f, SurfaceKind::Sidewalk);
            s.collider = false;
            s.navigation = false;
            out.push_back(s);
        }
        for (const CityTree& t : p.trees) {
            // The trunk reaches 55% of the tree's height and the crown starts at 45%, so the two
            // overlap without a gap. On a 10 m tree the trunk ends at 5.5 m and the crown spans
            // 4.5 to 10 m, 6 m across.
            CitySolid trunk =
                Box(t.id, "Park", t.position + Vector3(-0.2f, 0.0f, -0.2f),
                    t.position + Vector3(0.2f, t.height * 0.55f, 0.2f), SurfaceKind::Plain, kBark);
            trunk.navArea = CityAreas::NotWalkable;
            trunk.shape = engine::PrimitiveType::Cylinder;
            out.push_back(trunk);
            const float crown = t.height * 0.3f;
            CitySolid leaves =
                Box(t.id + "_Crown", "Park", t.position + Vector3(-crown, t.height * 0.45f, -crown),
                    t.position + Vector3(crown, t.height, crown), SurfaceKind::Grass, kLeaves);
            // Nothing collides with the crown, so only the trunk blocks the way.
            leaves.collider = false;
            leaves.navigation = false;
            leaves.shape = engine::PrimitiveType::Sphere;
            out.push_back(leaves);
        }
    }
    for (const CityHelipad& h : c.helipads) {
        // Half the side, as the pad is laid out around its centre. The marks start at 2 cm,
        // exactly the pad's top.
        const float s = h.size * 0.5f;
        CitySolid pad = Box(h.id, "Helipad", h.center + Vector3(-s, 0.0f, -s),
                            h.center + Vector3(s, 0.02f, s), SurfaceKind::Plain, kPad);
        pad.collider = false;
        pad.navigation = false;
        out.push_back(pad);
        // The "H".
        const float w = h.size * 0.08f, l = h.size * 0.5f;
        // Two upright bars joined by a cross-bar. For a 20 m pad, w is 1.6 and l is 10: the bars
        // stand at x = -4.5 and 4.5, each 3.2 m wide and 12 m long.
        for (float x : {-l * 0.45f, l * 0.45f}) {
            CitySolid bar = Box(h.id + "_H", "Helipad", h.center + Vector3(x - w, 0.02f, -l * 0.6f),
                                h.center + Vector3(x + w, 0.03f, l * 0.6f), SurfaceKind::Plain, kPadMark);
            bar.collider = false;
            bar.navigation = false;
            out.push_back(bar);
        }
        CitySolid cross = Box(h.id + "_H", "Helipad", h.center + Vector3(-l * 0.45f, 0.02f, -w),
                              h.center + Vector3(l * 0.45f, 0.03f, w), SurfaceKind::Plain, kPadMark);
        cross.collider = false;
        cross.navigation = false;
        out.push_back(cross);
    }
    for (const CityAirfield& a : c.airfields) {
        // The grass lies 2 cm below the runway and apron, which are sunk into it, so their top
        // faces never coincide.
        AddCut(out, Flat(a.id + "_Ground", "Airfield", a.ground, -0.02f, 0.5f, SurfaceKind::Grass));
        CitySolid runway = Flat(a.id + "_Runway", "Airfield", a.runway, 0.0f, 0.3f, SurfaceKind::Road);
        runway.lanes = 0.0f;
        AddCut(out, runway);
        CitySolid apron = Flat(a.id + "_Apron", "Airfield", a.apron, 0.0f, 0.3f, SurfaceKind::Road);
        apron.lanes = 0.0f;
        AddCut(out, apron);
        // Centre-line marks along the runway.
        const float z = (a.runway.minZ + a.runway.maxZ) * 0.5f;
        // Marks are 12 m long with 18 m gaps, and the condition drops one that would reach the
        // end. A runway from x = 0 to 100 gets them at 20, 50 and 80. The runway is taken to run
        // along x.
        for (float x = a.runway.minX + 20.0f; x + 12.0f < a.runway.maxX; x += 30.0f) {
            CitySolid mark = Box(a.id + "_Mark", "Airfield", {x, 0.0f, z - 0.4f},
                                 {x + 12.0f, 0.012f, z + 0.4f}, SurfaceKind::Plain, kStripe);
            mark.collider = false;
            mark.navigation = false;
            out.push_back(mark);
        }
    }
    for (const CityBarrier& b : c.barriers) {
        const Vector3 a(b.fromX, 0.0f, b.fromZ), e(b.toX, 0.0f, b.toZ);
        const float length = Vector3::Distance(a, e);
        // Barriers may run at any angle, which AddCut would leave whole, so they are split along
        // their own line here. A 250 m barrier becomes 3 pieces of 83.3 m.
        const int pieces = std::max(1, static_cast<int>(std::ceil(length / 100.0f)));
        for (int i = 0; i < pieces; ++i) {
            // From below the river bed to 1.3 m above the ground: nothing drives, walks or swims past it.
            const Vector3 p0 = Vector3::Lerp(a, e, static_cast<float>(i) / pieces) + Vector3(0, 1.3f, 0);
            // The same formula gives the next piece's start, so neighbours share an end point and
            // leave no gap. The points lie at 1.3 m because Slab expects the line of the top face.
            const Vector3 p1 = Vector3::Lerp(a, e, static_cast<float>(i + 1) / pieces) + Vector3(0, 1.3f, 0);
            // The thickness serves as the wall's height, reaching 1 m below the bed: with bed -6
            // it is 8.3, from 1.3 down to -7.
            CitySolid wall = Slab(b.id + (i ? "_" + std::to_string(i) : std::string()), "Barriers", p0, p1,
                                  0.6f, 1.3f - bed + 1.0f, SurfaceKind::Plain, kConcrete);
            wall.navArea = CityAreas::NotWalkable;
            out.push_back(wall);
        }
    }
}

void Garages(const CityData& c, std::vector<CitySolid>& out) {
    for (const CityGarage& g : c.garages) {
        // Three walls and a roof around the floor; the door (an object of its own) closes the front.
        const Quaternion turn = Quaternion::Euler(0.0f, g.yaw, 0.0f);
        const float w = g.size.x, h = g.size.y, d = g.size.z, t = 0.25f;
        struct Part {
            const char* name;
            Vector3 center, size;
        };
        // Parts are placed around the middle of the floor, with the open front towards local +z.
        // The walls lie inside the given footprint, while the roof rests on top of them: for a
        // height of 3 it spans 3 to 3.25.
        const Part parts[] = {{"_Back", {0, h * 0.5f, -d * 0.5f + t * 0.5f}, {w, h, t}},
                              {"_Left", {-w * 0.5f + t * 0.5f, h * 0.5f, 0}, {t, h, d}},
                              {"_Right", {w * 0.5f - t * 0.5f, h * 0.5f, 0}, {t, h, d}},
                              {"_Roof", {0, h + t * 0.5f, 0}, {w, t, d}}};
        for (const Part& p : parts) {
            CitySolid s;
            s.name = g.id + p.name;
            s.group = "GarageWalls";
            // The offset is turned before the garage's position is added, and the part gets the
            // same rotation, so the shell stays joined at any yaw.
            s.center = g.position + turn * p.center;
            s.size = p.size;
            s.rotation = turn;
            s.surface = SurfaceKind::Building;
            s.color = kGarage;
            s.navArea = CityAreas::NotWalkable;
            out.push_back(s);
        }
    }
}

}  // namespace

// Runs the builders in a fixed order into one list. Landmarks must follow Blocks, whose solids it
// deepens at the water. The reserved room only saves reallocations; the list may grow past it.
CityPlan CityPlan::Make(const CityData& city) {
    CityPlan plan;
    plan.solids.reserve(4096);
    Roads(city, plan.solids);
    Blocks(city, plan.solids);
    Buildings(city, plan.solids);
    Water(city, plan.solids);
    Landmarks(city, plan.solids);
    Garages(city, plan.solids);
    return plan;
}

// A solid needs both flags to take part. Unwalkable ones are passed on too, with their area, and
// so are hidden ones such as the crossing strips.
void CityPlan::AddTo(engine::NavMeshSources& sources) const {
    for (const CitySolid& s : solids)
        if (s.collider && s.navigation) sources.AddBox(s.center, s.size, s.rotation, s.navArea);
}

// Counts solids, not entries of the city data: a strip cut into three counts as three. The group
// name must match exactly.
int CityPlan::Count(const std::string& group) const {
    return static_cast<int>(
        std::count_if(solids.begin(), solids.end(), [&](const CitySolid& s) { return s.group == group; }));
}

}  // namespace content
