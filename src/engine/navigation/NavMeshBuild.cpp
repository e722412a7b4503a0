// NavMeshWorld, building: the walkable mesh from input geometry, tile by tile, with Recast; tile rebuilds
// for new geometry and for carving obstacles.
//
// Index: Build / RebuildTiles / Clear (public) - SortIntoTiles - BuildTileData (the Recast pipeline of one
// tile) - RebuildTile / RebuildDirtyTiles / MarkTilesDirty.

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/log/Debug.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshAreas.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSources.h"
#include "engine/navigation/NavMeshWorldImpl.h"

namespace engine {

namespace {

// SortIntoTiles enlarges the tiles until the grid needs at most this many bits, and Build gives
// the rest of 22 bits to polygons. At the limit of 14 tile bits a tile can still hold 1 << 8 = 256
// polygons. The 10 bits left over are the smallest salt Detour accepts in a 32-bit reference.
constexpr int kMaxTileBits = 14;  // polygon references are 32 bits: tiles + polygons + salt
constexpr int kMaxVertsPerPoly = 6;

// The smallest number of bits whose power of two is at least `n`: 1 gives 0, 5 gives 3, 8 gives 3.
int BitsFor(unsigned int n) {
    int bits = 0;
    while ((1u << bits) < n) ++bits;
    return bits;
}

// The voxel parameters of one tile.
struct TileConfig {
    rcConfig cfg{};
    int walkableHeight = 0, walkableClimb = 0, walkableRadius = 0;
};

// Turns settings in world units into voxel counts. SortIntoTiles and BuildTileData both call it,
// so the border used to sort triangles is the border the tiles are rasterized with.
TileConfig MakeConfig(const NavMeshBuildSettings& s) {
    TileConfig t;
    rcConfig& c = t.cfg;
    c.cs = s.voxelSize;
    c.ch = s.voxelHeight;
    c.walkableSlopeAngle = s.agentSlope;
    // Rounding goes against the agent: height and radius up, climb down. With voxels of 0.25, a
    // height of 1.9 becomes 8 voxels, a climb of 0.4 becomes 1 and a radius of 0.4 becomes 2.
    c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
    c.walkableClimb = static_cast<int>(std::floor(s.agentClimb / c.ch));
    c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
    c.maxEdgeLen = static_cast<int>(12.0f / c.cs);
    c.maxSimplificationError = 1.3f;
    // The setting is an area in world units and Recast counts cells: 2 with cells of 0.25 gives
    // 32. The merge size below is in cells already.
    c.minRegionArea = static_cast<int>(s.minRegionArea / (c.cs * c.cs));
    c.mergeRegionArea = 20 * 20;
    c.maxVertsPerPoly = kMaxVertsPerPoly;
    c.tileSize = s.tileSize;
    // Each tile is rasterized with a rim of its neighbours' geometry, wide enough for erosion by
    // the agent radius, so that both sides of a tile edge come out alike. A radius of 2 cells
    // gives a border of 5, and a tile of 64 cells a heightfield 74 wide.
    c.borderSize = c.walkableRadius + 3;
    c.width = c.tileSize + c.borderSize * 2;
    c.height = c.tileSize + c.borderSize * 2;
    c.detailSampleDist = c.cs * 6.0f;
    c.detailSampleMaxError = c.ch;
    t.walkableHeight = c.walkableHeight;
    t.walkableClimb = c.walkableClimb;
    t.walkableRadius = c.walkableRadius;
    return t;
}

// Owns the intermediate Recast objects of one tile, so that BuildTileData can return early at any
// step. Whatever is freed sooner must be set to null, or the destructor frees it again.
struct RecastTile {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~RecastTile() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

}  // namespace

// Replaces the whole mesh and blocks until it is done. Geometry without any triangle in the grid
// leaves no mesh and no query, but the world still counts as built. `progress` is called on the
// calling thread.
NavMeshBuildReport NavMeshWorld::Build(const NavMeshInputGeometry& geometry,
                                       const NavMeshBuildSettings& wanted,
                                       const std::function<void(float)>& progress) {
    RealClock clock;
    const double start = clock.Now();
    NavMeshBuildReport report;
    report.warnings = geometry.warnings;
    Impl& m = *impl_;
    // The settings must be in place before SortIntoTiles, which reads them and may raise the tile
    // size.
    m.settings = wanted.Sanitized(&report.warnings);
    m.geometry = geometry;
    m.FreeDetour();
    m.built = true;  // even an empty mesh is a built one: agents then warn that there is no mesh near them
    report.sources = geometry.sourceCount;
    report.triangles = geometry.triangleCount();

    m.SortIntoTiles();
    std::vector<std::pair<int, int>> work;
    for (int z = 0; z < m.tilesZ; ++z)
        for (int x = 0; x < m.tilesX; ++x)
            if (!m.tileTris[static_cast<std::size_t>(z * m.tilesX + x)].empty()) work.emplace_back(x, z);

    if (!work.empty()) {
        m.nav = dtAllocNavMesh();
        dtNavMeshParams params{};
        rcVcopy(params.orig, m.origin);
        params.tileWidth = m.tileWorld;
        params.tileHeight = m.tileWorld;
        // A grid of 10 by 10 tiles needs 7 bits, which gives room for 128 tiles and 1 << 15 =
        // 32768 polygons in each.
        const int tileBits = BitsFor(static_cast<unsigned int>(m.tilesX * m.tilesZ));
        params.maxTiles = 1 << tileBits;
        params.maxPolys = 1 << (22 - tileBits);
        if (dtStatusFailed(m.nav->init(&params))) {
            report.warnings.push_back("NavMesh: the tile grid could not be set up; the mesh stays empty");
            m.FreeDetour();
            // With no work left, no tile is built and the rest of the function finishes with an
            // empty mesh.
            work.clear();
        }
    }

    // Tiles are independent: worker threads build them, the calling thread adds them in grid order, so the
    // mesh is the same for any number of threads.
    std::vector<std::vector<unsigned char>> results(work.size());
    if (!work.empty()) {
        int threads = m.settings.buildThreads;
        if (threads == 0) {
            // The hardware count is 0 when it is unknown, which is taken as one thread. The limit
            // of 4 holds for this automatic choice, not for a count given in the settings.
            const unsigned hw = std::thread::hardware_concurrency();
            threads = static_cast<int>(std::clamp(hw == 0 ? 1u : hw, 1u, 4u));
        }
        // At most one thread for every four tiles: 10 tiles get up to 2 threads, 3 tiles get 1.
        threads = std::clamp(threads, 1, std::max(1, static_cast<int>(work.size()) / 4));
        // Each increment hands out one index, so a tile is built once and each thread writes its
        // own element of `results`, which was sized beforehand. No lock is needed as long as
        // BuildTileData changes nothing shared.
        std::atomic<std::size_t> next{0};
        std::atomic<std::size_t> done{0};
        auto worker = [&] {
            for (std::size_t i = next++; i < work.size(); i = next++) {
                results[i] = m.BuildTileData(work[i].first, work[i].second);
                ++done;
            }
        };
        std::vector<std::thread> pool;
        // Starts at 1 because the calling thread is a builder too.
        for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
        // The same loop as in `worker`, with the progress report added. `d` counts the tiles
        // finished by all threads, not just this one.
        for (std::size_t i = next++; i < work.size(); i = next++) {
            results[i] = m.BuildTileData(work[i].first, work[i].second);
            const std::size_t d = ++done;
            if (progress) progress(static_cast<float>(d) / static_cast<float>(work.size()));
        }
        // The results may be read only after this, and the threads use local variables of this
        // function by reference.
        for (std::thread& t : pool) t.join();
    }
    if (progress) progress(1.0f);

    int failed = 0;
    for (std::vector<unsigned char>& data : results) {
        // Empty data means a tile without walkable surface or one whose build stopped early; it is
        // not counted as failed.
        if (data.empty() || !m.nav) continue;
        // With DT_TILE_FREE_DATA the mesh takes the buffer over and frees it with Detour's
        // allocator, so it cannot be the vector's own memory. When addTile fails, the buffer is
        // still ours to free.
        auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.size()), DT_ALLOC_PERM));
        std::memcpy(copy, data.data(), data.size());
        if (dtStatusFailed(
                m.nav->addTile(copy, static_cast<int>(data.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(copy);
            ++failed;
        }
    }
    if (failed > 0)
        report.warnings.push_back("NavMesh: " + std::to_string(failed) + " tiles could not be added");

    if (m.nav) {
        m.query = dtAllocNavMeshQuery();
        if (dtStatusFailed(m.query->init(m.nav, 32768))) {
            dtFreeNavMeshQuery(m.query);
            m.query = nullptr;
        }
    }
    m.ResetCrowd(std::max(64, m.crowdCapacity));

    report.tiles = tileCount();
    report.polygons = polygonCount();
    report.milliseconds = (clock.Now() - start) * 1000.0;
    for (const std::string& w : report.warnings) Debug::LogWarning(w);
    return report;
}

NavMeshBuildReport NavMeshWorld::Build(const NavMeshSources& sources, const NavMeshBuildSettings& settings,
                                       const std::function<void(float)>& progress) {
    return Build(sources.geometry(), settings, progress);
}

// Takes over the mesh, grid and geometry of another world without building anything, and leaves
// that world unbuilt. `prepared` must not be this world, whose own mesh is freed first. The agents
// and obstacles of `prepared` are not taken over.
void NavMeshWorld::Adopt(NavMeshWorld& prepared) {
    Impl& m = *impl_;
    Impl& p = *prepared.impl_;
    m.FreeDetour();
    m.settings = p.settings;
    m.geometry = std::move(p.geometry);
    std::copy(std::begin(p.origin), std::end(p.origin), std::begin(m.origin));
    m.tileWorld = p.tileWorld;
    m.tilesX = p.tilesX;
    m.tilesZ = p.tilesZ;
    m.borderVoxels = p.borderVoxels;
    m.minY = p.minY;
    m.maxY = p.maxY;
    m.tileTris = std::move(p.tileTris);
    m.nav = p.nav;
    m.query = p.query;
    m.built = p.built;
    // These must be null before FreeDetour runs on `prepared`, because this world now owns the
    // mesh and the query.
    p.nav = nullptr;
    p.query = nullptr;
    p.FreeDetour();
    p.built = false;
    p.geometry = NavMeshInputGeometry();
    p.tileTris.clear();
    p.tilesX = p.tilesZ = 0;
    m.ResetCrowd(std::max(64, m.crowdCapacity));
}

// Replaces the geometry and rebuilds the tiles that `area` touches, returning how many were
// rebuilt. Without a mesh it returns 0 and does not keep the new geometry.
int NavMeshWorld::RebuildTiles(const NavMeshInputGeometry& geometry, const Bounds& area) {
    Impl& m = *impl_;
    if (!m.built || !m.nav) return 0;
    for (const std::string& w : geometry.warnings) Debug::LogWarning(w);
    m.geometry = geometry;
    // The grid stays as it was built: geometry beyond it is not walked on until the next full build.
    const int oldX = m.tilesX, oldZ = m.tilesZ;
    // Kept because SortIntoTiles overwrites the grid. The Detour mesh has its origin and tile size
    // fixed at init, so single tiles can be replaced only if these come out exactly equal.
    const float ox = m.origin[0], oz = m.origin[2], tw = m.tileWorld;
    m.SortIntoTiles();
    if (m.tilesX != oldX || m.tilesZ != oldZ || m.origin[0] != ox || m.origin[2] != oz || m.tileWorld != tw) {
        // The new geometry reaches further than the old grid: a full build is needed.
        NavMeshBuildSettings settings = m.settings;
        // A smaller extent leads here as well, and so does empty geometry, which gives a grid of 0
        // by 0. The settings are passed as a copy because Build assigns to the stored ones.
        Build(geometry, settings);
        return tileCount();
    }
    int count = 0;
    // An area without size stands for the whole grid.
    const bool all = area.extents().sqrMagnitude() <= 0.0f;
    const float border = static_cast<float>(m.borderVoxels) * m.settings.voxelSize;
    for (int z = 0; z < m.tilesZ; ++z) {
        for (int x = 0; x < m.tilesX; ++x) {
            // The tile's box is grown by the border, since geometry there shapes the tile too.
            // With tiles of 16 and a border of 1.25, tile 1 reaches from 14.75 to 33.25, so a
            // change at x = 15 rebuilds tiles 0 and 1. Height is not compared.
            const float x0 = m.origin[0] + x * m.tileWorld - border,
                        z0 = m.origin[2] + z * m.tileWorld - border;
            const float x1 = x0 + m.tileWorld + 2 * border, z1 = z0 + m.tileWorld + 2 * border;
            if (!all && (area.max().x < x0 || area.min().x > x1 || area.max().z < z0 || area.min().z > z1))
                continue;
            m.RebuildTile(x, z);
            ++count;
        }
    }
    return count;
}

void NavMeshWorld::Clear() {
    Impl& m = *impl_;
    m.FreeDetour();
    m.built = false;
    m.geometry = NavMeshInputGeometry();
    m.tileTris.clear();
    m.tilesX = m.tilesZ = 0;
    // The agents stay registered but lose their crowd slot and destination, as the polygons these
    // relied on are gone.
    for (NavMeshAgent* a : m.agents) {
        a->crowdIndex_ = -1;
        a->hasDestination_ = false;
        a->awaitingPath_ = false;
    }
    for (auto& o : m.obstacles) {
        o->slots.clear();
        o->carved = false;
        if (o->obstacle) o->obstacle->carved_ = false;
    }
}

// Lays the grid over the geometry and lists for each tile the triangles that can affect it. With
// no geometry, or none inside the build bounds, the grid is 0 by 0 and there is nothing to build.
void NavMeshWorld::Impl::SortIntoTiles() {
    tileTris.clear();
    tilesX = tilesZ = 0;
    if (geometry.empty()) return;
    const TileConfig tc = MakeConfig(settings);
    borderVoxels = tc.cfg.borderSize;
    Bounds b = geometry.bounds();
    Vector3 lo = b.min(), hi = b.max();
    // Build bounds without size mean no limit. Otherwise they also cut the height range, though
    // only x and z decide whether anything is left.
    if (settings.buildBounds.extents().sqrMagnitude() > 0.0f) {
        lo = Vector3::Max(lo, settings.buildBounds.min());
        hi = Vector3::Min(hi, settings.buildBounds.max());
        if (lo.x >= hi.x || lo.z >= hi.z) return;
    }
    // The heightfield starts a hair above a whole number of voxels below the geometry, so that surfaces at
    // whole multiples of the voxel height (floors at y = 0) come out at their own height, not a voxel above.
    const float ch = settings.voxelHeight;
    // With a floor at y = 0 and a voxel height of 0.25 this gives -1 + 0.00025. The floor then
    // lies 3.999 voxels up, which rounds up to 4 and puts the surface at 0.00025.
    minY = std::floor((lo.y - 1.0f) / ch) * ch + ch * 0.001f;
    maxY = hi.y + 1.0f;
    int tileSize = settings.tileSize;
    for (;;) {
        // Doubling takes about two bits off the grid. A square of 4096 with tiles of 64 voxels of
        // 0.25 has 256 by 256 tiles, 16 bits; tiles of 128 voxels give 128 by 128, 14 bits, which
        // fits. The voxel size, and so the detail, stays the same.
        tileWorld = static_cast<float>(tileSize) * settings.voxelSize;
        tilesX = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / tileWorld)));
        tilesZ = std::max(1, static_cast<int>(std::ceil((hi.z - lo.z) / tileWorld)));
        if (BitsFor(static_cast<unsigned int>(tilesX) * static_cast<unsigned int>(tilesZ)) <= kMaxTileBits)
            break;
        tileSize *= 2;  // too many tiles for the polygon references: larger tiles
    }
    if (tileSize != settings.tileSize) {
        Debug::LogWarning("NavMesh: the area needs too many tiles of " + std::to_string(settings.tileSize) +
                          " voxels; using tiles of " + std::to_string(tileSize));
        // Written back because BuildTileData takes the tile's voxel count from the settings, and
        // it has to match `tileWorld`.
        settings.tileSize = tileSize;
    }
    origin[0] = lo.x;
    origin[1] = minY;
    origin[2] = lo.z;
    tileTris.assign(static_cast<std::size_t>(tilesX * tilesZ), {});
    const float border = static_cast<float>(borderVoxels) * settings.voxelSize;
    const float* v = geometry.verts.data();
    for (int t = 0; t < geometry.triangleCount(); ++t) {
        const int* tri = &geometry.tris[static_cast<std::size_t>(t) * 3];
        float x0 = v[tri[0] * 3], x1 = x0, z0 = v[tri[0] * 3 + 2], z1 = z0;
        for (int k = 1; k < 3; ++k) {
            x0 = std::min(x0, v[tri[k] * 3]);
            x1 = std::max(x1, v[tri[k] * 3]);
            z0 = std::min(z0, v[tri[k] * 3 + 2]);
            z1 = std::max(z1, v[tri[k] * 3 + 2]);
        }
        // A triangle goes to every tile whose bordered box its bounding box meets. With tiles of
        // 16 and a border of 1.25, one from x = 17 to 18 is listed in tile 1 and also in tile 0,
        // since 17 - 1.25 is below 16. For a triangle outside the grid the first index exceeds the
        // last and the loops do nothing.
        const int tx0 = std::max(0, static_cast<int>(std::floor((x0 - border - origin[0]) / tileWorld)));
        const int tx1 =
            std::min(tilesX - 1, static_cast<int>(std::floor((x1 + border - origin[0]) / tileWorld)));
        const int tz0 = std::max(0, static_cast<int>(std::floor((z0 - border - origin[2]) / tileWorld)));
        const int tz1 =
            std::min(tilesZ - 1, static_cast<int>(std::floor((z1 + border - origin[2]) / tileWorld)));
        for (int z = tz0; z <= tz1; ++z)
            for (int x = tx0; x <= tx1; ++x) tileTris[static_cast<std::size_t>(z * tilesX + x)].push_back(t);
    }
}

// Runs the Recast steps for one tile and returns its Detour data, or nothing when the tile has no
// walkable surface or a step fails. Several threads call it at once during Build, so it must not
// change the world.
std::vector<unsigned char> NavMeshWorld::Impl::BuildTileData(int tx, int tz) const {
    const std::vector<int>& list = tileTris[static_cast<std::size_t>(tz * tilesX + tx)];
    if (list.empty()) return {};
    TileConfig tc = MakeConfig(settings);
    rcConfig& cfg = tc.cfg;
    cfg.bmin[0] = origin[0] + tx * tileWorld - cfg.borderSize * cfg.cs;
    // All tiles share one base height, so their voxel layers line up across tile edges.
    cfg.bmin[1] = minY;
    cfg.bmin[2] = origin[2] + tz * tileWorld - cfg.borderSize * cfg.cs;
    cfg.bmax[0] = origin[0] + (tx + 1) * tileWorld + cfg.borderSize * cfg.cs;
    cfg.bmax[1] = maxY;
    cfg.bmax[2] = origin[2] + (tz + 1) * tileWorld + cfg.borderSize * cfg.cs;

    rcContext ctx(false);
    RecastTile r;
    r.solid = rcAllocHeightfield();
    if (!r.solid ||
        !rcCreateHeightfield(&ctx, *r.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return {};

    // This tile's triangles, with the slope test: too steep is solid but not walkable.
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    tris.reserve(list.size() * 3);
    areas.reserve(list.size());
    const float* v = geometry.verts.data();
    const float walkableNormalY = std::cos(cfg.walkableSlopeAngle / 180.0f * 3.14159265f);
    for (int t : list) {
        const int* tri = &geometry.tris[static_cast<std::size_t>(t) * 3];
        const float* a = v + tri[0] * 3;
        const float* b = v + tri[1] * 3;
        const float* c = v + tri[2] * 3;
        float e0[3], e1[3], n[3];
        rcVsub(e0, b, a);
        rcVsub(e1, c, a);
        rcVcross(n, e0, e1);
        const float len = std::sqrt(rcVdot(n, n));
        unsigned char area = geometry.areas[static_cast<std::size_t>(t)];
        // The length is tested first, which keeps triangles without area out of the division. The
        // sign of the normal counts: a face wound to point down has a negative y and is not
        // walkable. At a limit of 45 degrees the bound is about 0.707, so a 30 degree slope with
        // 0.866 passes.
        if (len <= 0.0f || n[1] / len <= walkableNormalY) area = RC_NULL_AREA;
        tris.insert(tris.end(), tri, tri + 3);
        areas.push_back(area);
    }
    if (!rcRasterizeTriangles(&ctx, v, static_cast<int>(geometry.verts.size() / 3), tris.data(), areas.data(),
                              static_cast<int>(areas.size()), *r.solid, cfg.walkableClimb))
        return {};
    // This step can make low spans such as kerbs and steps walkable again, so it comes before the
    // two filters that reject spans at ledges and under low ceilings.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *r.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *r.solid);

    r.chf = rcAllocCompactHeightfield();
    if (!r.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid, *r.chf))
        return {};
    rcFreeHeightField(r.solid);
    r.solid = nullptr;
    // Pulls the walkable area back from walls and edges by the agent radius, so the agent's centre
    // may stand anywhere on the mesh. Obstacles are cut out afterwards; cut before, their grown
    // footprints would be widened a second time.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *r.chf)) return {};

    // Holes of carving obstacles (their footprints are grown by the agent radius already).
    for (const auto& o : obstacles) {
        if (!o->carved) continue;
        const NavCarveVolume& cv = o->carve;
        // The box compared includes the border, so a hole close to a tile edge is cut in both
        // tiles.
        if (cv.boundsMax.x < cfg.bmin[0] || cv.boundsMin.x > cfg.bmax[0] || cv.boundsMax.z < cfg.bmin[2] ||
            cv.boundsMin.z > cfg.bmax[2])
            continue;
        if (cv.cylinder) {
            // Recast wants a base point and a height for a cylinder, but absolute bottom and top
            // heights for a polygon.
            float base[3] = {cv.base.x, cv.base.y, cv.base.z};
            rcMarkCylinderArea(&ctx, base, cv.radius, cv.top - cv.bottom, RC_NULL_AREA, *r.chf);
        } else {
            rcMarkConvexPolyArea(&ctx, cv.verts, cv.vertexCount, cv.bottom, cv.top, RC_NULL_AREA, *r.chf);
        }
    }

    // The regions are grown from this distance field, so it has to come first. The border size
    // keeps the rim out of the regions, and the tile's polygons end at its edge.
    if (!rcBuildDistanceField(&ctx, *r.chf)) return {};
    if (!rcBuildRegions(&ctx, *r.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return {};
    r.cset = rcAllocContourSet();
    if (!r.cset || !rcBuildContours(&ctx, *r.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *r.cset))
        return {};
    if (r.cset->nconts == 0) return {};
    r.pmesh = rcAllocPolyMesh();
    if (!r.pmesh || !rcBuildPolyMesh(&ctx, *r.cset, cfg.maxVertsPerPoly, *r.pmesh)) return {};
    r.dmesh = rcAllocPolyMeshDetail();
    if (!r.dmesh || !rcBuildPolyMeshDetail(&ctx, *r.pmesh, *r.chf, cfg.detailSampleDist,
                                           cfg.detailSampleMaxError, *r.dmesh))
        return {};
    if (r.pmesh->nverts == 0 || r.pmesh->npolys == 0) return {};
    // Vertex indices are 16 bits wide and 0xffff marks an unused one, so a tile with this many
    // vertices is dropped.
    if (r.pmesh->nverts >= 0xffff) return {};

    // Build area 1 + a is engine area a; its flag bit is 1 << a, which area masks select.
    for (int i = 0; i < r.pmesh->npolys; ++i) {
        // Walkable (0) arrives as 1 and gets flag 1; Jump (2) arrives as 3 and gets flag 4.
        // Sixteen areas fill the 16 flag bits exactly. A polygon with flag 0 matches no area mask.
        const unsigned char a = r.pmesh->areas[i];
        r.pmesh->flags[i] =
            (a >= 1 && a <= NavMeshAreas::kCount) ? static_cast<unsigned short>(1u << (a - 1)) : 0;
    }

    dtNavMeshCreateParams params{};
    params.verts = r.pmesh->verts;
    params.vertCount = r.pmesh->nverts;
    params.polys = r.pmesh->polys;
    params.polyAreas = r.pmesh->areas;
    params.polyFlags = r.pmesh->flags;
    params.polyCount = r.pmesh->npolys;
    params.nvp = r.pmesh->nvp;
    params.detailMeshes = r.dmesh->meshes;
    params.detailVerts = r.dmesh->verts;
    params.detailVertsCount = r.dmesh->nverts;
    params.detailTris = r.dmesh->tris;
    params.detailTriCount = r.dmesh->ntris;
    // These three are in world units, unlike the voxel counts in `cfg`.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentClimb;
    params.tileX = tx;
    // Detour calls the second grid axis y; here it runs along z.
    params.tileY = tz;
    params.tileLayer = 0;
    rcVcopy(params.bmin, r.pmesh->bmin);
    rcVcopy(params.bmax, r.pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return {};
    std::vector<unsigned char> out(data, data + size);
    dtFree(data);
    return out;
}

// Builds one tile anew from the stored geometry and the obstacles carved at the moment.
void NavMeshWorld::Impl::RebuildTile(int tx, int tz) {
    if (!nav) return;
    const dtTileRef old = nav->getTileRefAt(tx, tz, 0);
    // The old tile has to go first, because addTile refuses a grid place that is taken. Its
    // polygon references become invalid, also when the new tile has the same shape. If the new
    // data is empty, the place stays without a tile.
    if (old) nav->removeTile(old, nullptr, nullptr);
    std::vector<unsigned char> data = BuildTileData(tx, tz);
    if (data.empty()) return;
    auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.size()), DT_ALLOC_PERM));
    std::memcpy(copy, data.data(), data.size());
    if (dtStatusFailed(nav->addTile(copy, static_cast<int>(data.size()), DT_TILE_FREE_DATA, 0, nullptr)))
        dtFree(copy);
}

void NavMeshWorld::Impl::RebuildDirtyTiles() {
    if (dirtyTiles.empty()) return;
    std::set<std::pair<int, int>> tiles;
    // The set is emptied before the work starts, so marks made from here on wait for the next
    // call.
    tiles.swap(dirtyTiles);
    // The pairs are (z, x), the reverse of the work list in Build.
    for (const auto& [z, x] : tiles) RebuildTile(x, z);
}

// Notes the tiles that a changed box can affect, for RebuildDirtyTiles to build later. The border
// must be the one SortIntoTiles uses, or a neighbour whose rim the box touches would keep its old
// edge. A tile marked several times is rebuilt once.
void NavMeshWorld::Impl::MarkTilesDirty(const Vector3& lo, const Vector3& hi) {
    if (!nav || tileWorld <= 0.0f) return;
    const float border = static_cast<float>(borderVoxels) * settings.voxelSize;
    const int tx0 = std::max(0, static_cast<int>(std::floor((lo.x - border - origin[0]) / tileWorld)));
    const int tx1 =
        std::min(tilesX - 1, static_cast<int>(std::floor((hi.x + border - origin[0]) / tileWorld)));
    const int tz0 = std::max(0, static_cast<int>(std::floor((lo.z - border - origin[2]) / tileWorld)));
    const int tz1 =
        std::min(tilesZ - 1, static_cast<int>(std::floor((hi.z + border - origin[2]) / tileWorld)));
    for (int z = tz0; z <= tz1; ++z)
        for (int x = tx0; x <= tx1; ++x) dirtyTiles.insert({z, x});
}

}  // namespace engine
