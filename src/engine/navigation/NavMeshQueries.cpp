// NavMeshWorld, queries: paths, samples, raycasts and edges on the mesh, and the NavMesh facade over the
// active scene's world with its process-wide area costs and names.

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <string>

#include "engine/core/ResetHooks.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Debug.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshWorldImpl.h"

#include <DetourNode.h>

namespace engine {

namespace {

// Capacity handed to findPath. A longer route comes back cut off before its end polygon, so
// FindPolyPath treats it as not reached.
constexpr int kMaxPathPolys = 4096;
constexpr int kMaxCorners = 1024;
constexpr float kSourceReach = 8.0f;  // a path's start must lie this near the mesh

// Cost per area index, shared by every world in the process. SetAreaCost keeps the entries finite
// and at least 1.
std::array<float, NavMeshAreas::kCount> gAreaCost = [] {
    std::array<float, NavMeshAreas::kCount> a{};
    a.fill(1.0f);
    return a;
}();
std::array<std::string, NavMeshAreas::kCount> gAreaName;

// Restores the costs as well as the names; areas without a built-in name get an empty one, which
// GetAreaFromName skips.
void ResetNames() {
    gAreaCost.fill(1.0f);
    gAreaName.fill(std::string());
    gAreaName[NavMeshAreas::Walkable] = "Walkable";
    gAreaName[NavMeshAreas::NotWalkable] = "Not Walkable";
    gAreaName[NavMeshAreas::Jump] = "Jump";
}

// Runs ResetNames during static initialisation. It has to stay below both arrays, since objects in
// one source file are initialised in the order they are defined.
const bool kNamesReady = (ResetNames(), true);
const ResetHooks::Registrar kReset("NavMesh", &NavMesh::ResetSettings);

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Returns true when the call must be abandoned, after logging which query was at fault. Queries
// with a single point pass it twice.
bool RefuseNonFinite(const char* what, const Vector3& a, const Vector3& b) {
    if (Finite(a) && Finite(b)) return false;
    Debug::LogWarning(std::string("NavMesh: ") + what + " was given a point that is not a finite number");
    return true;
}

NavMeshWorld* ActiveWorld() {
    (void)kNamesReady;
    return SceneManager::GetActiveScene().FindService<NavMeshWorld>();
}

// Turns the area stored in a polygon back into a mask bit. Stored areas are the index plus one, so
// index 2 is stored as 3 and gives 1 << 2 = 4; a stored 0 or a failed lookup gives an empty mask.
int MaskOfPoly(const dtNavMesh* nav, dtPolyRef ref) {
    unsigned char area = 0;
    if (!nav || dtStatusFailed(nav->getPolyArea(ref, &area)) || area == 0) return 0;
    return 1 << (area - 1);
}

}  // namespace

// ---- NavMesh (the active scene) ----

bool NavMesh::CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask,
                            NavMeshPath& path) {
    path.ClearCorners();
    NavMeshWorld* world = ActiveWorld();
    // The world's own CalculatePath checks the points, so without a world the check is made here
    // to log the same warning. The result is false either way.
    if (!world) {
        (void)RefuseNonFinite("CalculatePath", sourcePosition, targetPosition);
        return false;
    }
    return world->CalculatePath(sourcePosition, targetPosition, areaMask, path);
}

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance,
                             int areaMask) {
    // Reset before the world lookup, so the caller never keeps a stale hit when the active scene
    // has no world.
    hit = NavMeshHit();
    NavMeshWorld* world = ActiveWorld();
    return world && world->SamplePosition(sourcePosition, hit, maxDistance, areaMask);
}

bool NavMesh::Raycast(const Vector3& sourcePosition, const Vector3& targetPosition, NavMeshHit& hit,
                      int areaMask) {
    hit = NavMeshHit();
    NavMeshWorld* world = ActiveWorld();
    return world && world->Raycast(sourcePosition, targetPosition, hit, areaMask);
}

bool NavMesh::FindClosestEdge(const Vector3& sourcePosition, NavMeshHit& hit, int areaMask) {
    hit = NavMeshHit();
    NavMeshWorld* world = ActiveWorld();
    return world && world->FindClosestEdge(sourcePosition, hit, areaMask);
}

NavMesh::Triangulation NavMesh::CalculateTriangulation() {
    NavMeshWorld* world = ActiveWorld();
    return world ? world->CalculateTriangulation() : Triangulation();
}

void NavMesh::SetAreaCost(int areaIndex, float cost) {
    if (areaIndex < 0 || areaIndex >= NavMeshAreas::kCount) {
        Debug::LogWarning("NavMesh: SetAreaCost: there is no area " + std::to_string(areaIndex));
        return;
    }
    // Detour's path search estimates the remaining cost from plain distance, so a cost below 1
    // would make that estimate too high and could miss the cheapest path. A cost of 0.5 is stored
    // as 1, and NaN or infinity also becomes 1.
    gAreaCost[static_cast<std::size_t>(areaIndex)] = std::isfinite(cost) ? std::max(1.0f, cost) : 1.0f;
}

float NavMesh::GetAreaCost(int areaIndex) {
    if (areaIndex < 0 || areaIndex >= NavMeshAreas::kCount) return 1.0f;
    return gAreaCost[static_cast<std::size_t>(areaIndex)];
}

int NavMesh::GetAreaFromName(std::string_view areaName) {
    (void)kNamesReady;
    // Empty entries are skipped, so looking up an empty name gives -1 rather than the first
    // unnamed area. If two areas share a name, the lower index wins.
    for (int i = 0; i < NavMeshAreas::kCount; ++i)
        if (!gAreaName[static_cast<std::size_t>(i)].empty() &&
            gAreaName[static_cast<std::size_t>(i)] == areaName)
            return i;
    return -1;
}

void NavMesh::SetAreaName(int areaIndex, std::string areaName) {
    if (areaIndex < 0 || areaIndex >= NavMeshAreas::kCount) {
        Debug::LogWarning("NavMesh: SetAreaName: there is no area " + std::to_string(areaIndex));
        return;
    }
    gAreaName[static_cast<std::size_t>(areaIndex)] = std::move(areaName);
}

void NavMesh::ResetSettings() {
    ResetNames();
}

// ---- NavMeshWorld queries ----

void NavMeshWorld::Impl::SetUpFilter(dtQueryFilter& filter, int areaMask) const {
    // A polygon passes when its flags share a bit with the mask. Detour flags are 16 bits wide, so
    // the upper half of areaMask is dropped; a mask of -1 becomes 0xffff and includes every flag.
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    filter.setExcludeFlags(0);
    // Costs are copied on each call, so a change through SetAreaCost applies to the next filter
    // set up. The shift by one matches the stored areas, where 0 is kept for blocking geometry.
    for (int a = 0; a < NavMeshAreas::kCount; ++a) filter.setAreaCost(a + 1, NavMesh::GetAreaCost(a));
}

dtPolyRef NavMeshWorld::Impl::NearestPoly(const Vector3& point, const dtQueryFilter& filter, float horizontal,
                                          float vertical, Vector3& nearest) const {
    if (!query) return 0;
    // Starts with a small box and grows it fourfold up to the limits, so that a nearby point is
    // found without searching a huge volume. With limits of 8 and an agent height of 2, the half
    // extents are 2 and then 8. The result is the nearest polygon of the first box that yields
    // one.
    float h = std::min(2.0f, horizontal), v = std::min(std::max(settings.agentHeight, 2.0f), vertical);
    for (;;) {
        const float extents[3] = {h, v, h};
        dtPolyRef ref = 0;
        float found[3];
        // findNearestPoly also reports success when the box holds no matching polygon and then
        // leaves the reference at 0, so both must be tested.
        if (dtStatusSucceed(query->findNearestPoly(Ptr(point), extents, &filter, &ref, found)) && ref) {
            nearest = FromDt(found);
            return ref;
        }
        // Both extents must have reached their limits before giving up. With FLT_MAX as the limit
        // the multiplication may overflow to infinity, which std::min brings back to FLT_MAX, so
        // the loop still ends.
        if (h >= horizontal && v >= vertical) return 0;
        h = std::min(horizontal, h * 4.0f);
        v = std::min(vertical, v * 4.0f);
    }
}

bool NavMeshWorld::Impl::IsNear(const Vector3& wanted, const Vector3& snapped) const {
    const float dx = wanted.x - snapped.x, dz = wanted.z - snapped.z;
    // Horizontal tolerance for calling a snapped point the requested one. With an agent radius of
    // 0.5 and voxels of 0.2 it is 0.5 + 0.4 + 0.1 = 1.0 metre; height is compared separately
    // against the agent height.
    const float reach = settings.agentRadius + 2.0f * settings.voxelSize + 0.1f;
    return dx * dx + dz * dz <= reach * reach && std::fabs(wanted.y - snapped.y) <= settings.agentHeight;
}

int NavMeshWorld::Impl::FindPolyPath(dtPolyRef startRef, const Vector3& start, dtPolyRef endRef,
                                     const Vector3& endPos, const Vector3& target,
                                     const dtQueryFilter& filter, std::vector<dtPolyRef>& polys, Vector3& end,
                                     bool& reached) const {
    // CalculatePath passes the same vector as both endPos and end, so end must not be written
    // until endPos has been read for the last time. The candidate point is therefore kept in a
    // local until the function is about to return.
    reached = false;
    polys.resize(kMaxPathPolys);
    int count = 0;
    dtStatus status = query->findPath(startRef, endRef, Ptr(start), Ptr(endPos), &filter, polys.data(),
                                      &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return 0;
    // An unreachable end is still a success for findPath, marked as a partial result and ending at
    // some other polygon. Only a path that really ends in endRef counts as reached.
    if (polys[static_cast<std::size_t>(count - 1)] == endRef && !dtStatusDetail(status, DT_PARTIAL_RESULT)) {
        end = endPos;
        reached = true;
        polys.resize(static_cast<std::size_t>(count));
        return count;
    }
    // Not reachable: of every polygon the search reached, the one with the point nearest to the target.
    dtPolyRef best = polys[static_cast<std::size_t>(count - 1)];
    float point[3];
    if (dtStatusFailed(query->closestPointOnPoly(best, Ptr(target), point, nullptr))) return 0;
    Vector3 bestPoint = FromDt(point);
    // Distances are taken to the requested target, not to its snapped position endPos, because the
    // partial path should stop as near as possible to what the caller asked for.
    float bestDistance = (bestPoint - target).sqrMagnitude();
    const dtPolyRef last = best;
    // The pool still holds the nodes of the findPath call above, so this scan has to come before
    // the second search overwrites them. Detour ranks its own fallback by positions on polygon
    // edges, which can differ from the nearest point inside a polygon.
    const dtNodePool* pool = query->getNodePool();
    // Node indices start at 1; index 0 stands for no node.
    for (int i = 1; pool && i <= pool->getNodeCount(); ++i) {
        const dtNode* node = pool->getNodeAtIdx(static_cast<unsigned int>(i));
        if (!node || !node->id || node->id == best) continue;
        if (dtStatusFailed(query->closestPointOnPoly(node->id, Ptr(target), point, nullptr))) continue;
        const float d = (FromDt(point) - target).sqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = node->id;
            bestPoint = FromDt(point);
        }
    }
    // polys leads to the polygon Detour chose, so a better candidate needs a search of its own. If
    // the candidate is unchanged, the first corridor is kept.
    if (best != last) {
        status = query->findPath(startRef, best, Ptr(start), Ptr(bestPoint), &filter, polys.data(), &count,
                                 kMaxPathPolys);
        if (dtStatusFailed(status) || count == 0) return 0;
    }
    end = bestPoint;
    polys.resize(static_cast<std::size_t>(count));
    return count;
}

bool NavMeshWorld::CalculatePath(const Vector3& source, const Vector3& target, int areaMask,
                                 NavMeshPath& path) {
    path.ClearCorners();
    if (RefuseNonFinite("CalculatePath", source, target)) return false;
    const Impl& m = *impl_;
    if (!m.query) return false;
    dtQueryFilter filter;
    m.SetUpFilter(filter, areaMask);
    Vector3 start, end;
    // The source must lie near the mesh, while the target below may be at any distance, since a
    // far target still gives a useful partial path.
    const dtPolyRef startRef = m.NearestPoly(source, filter, kSourceReach, kSourceReach, start);
    if (!startRef) return false;
    const dtPolyRef endRef = m.NearestPoly(target, filter, FLT_MAX, FLT_MAX, end);
    if (!endRef) return false;
    std::vector<dtPolyRef> polys;
    bool complete = false;
    const int count = m.FindPolyPath(startRef, start, endRef, end, target, filter, polys, end, complete);
    if (count == 0) return false;
    // Reaching the snapped end is not enough: if the snap moved the target too far, the path is
    // only partial. With a tolerance of 1 metre, a target 3 metres outside the mesh gives
    // PathPartial, and the call still returns true.
    if (!m.IsNear(target, end)) complete = false;
    std::vector<float> corners(kMaxCorners * 3);
    std::vector<unsigned char> flags(kMaxCorners);
    std::vector<dtPolyRef> refs(kMaxCorners);
    int cornerCount = 0;
    if (dtStatusFailed(m.query->findStraightPath(Ptr(start), Ptr(end), polys.data(), count, corners.data(),
                                                 flags.data(), refs.data(), &cornerCount, kMaxCorners)) ||
        cornerCount == 0)
        return false;
    // The path is filled only after every step has succeeded, so each earlier return leaves it
    // empty and invalid.
    path.corners.reserve(static_cast<std::size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i)
        path.corners.push_back(FromDt(&corners[static_cast<std::size_t>(i) * 3]));
    path.status = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return true;
}

bool NavMeshWorld::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = NavMeshHit();
    if (RefuseNonFinite("SamplePosition", source, source)) return false;
    // Zero and negative distances fail silently; only NaN or infinity is logged.
    if (!std::isfinite(maxDistance) || maxDistance <= 0.0f) {
        if (!std::isfinite(maxDistance))
            Debug::LogWarning("NavMesh: SamplePosition was given a distance that is not a finite number");
        return false;
    }
    const Impl& m = *impl_;
    if (!m.query) return false;
    dtQueryFilter filter;
    m.SetUpFilter(filter, areaMask);
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float found[3];
    if (dtStatusFailed(m.query->findNearestPoly(Ptr(source), extents, &filter, &ref, found)) || !ref)
        return false;
    const Vector3 p = FromDt(found);
    const float d = Vector3::Distance(p, source);
    // The search volume is a box and takes polygons that merely overlap it, so the point found can
    // lie beyond the radius. With maxDistance 1, a point offset by 0.9 on two axes is about 1.27
    // away and is rejected.
    if (d > maxDistance) return false;
    hit.position = p;
    // Always straight up; the slope of the polygon is not worked out.
    hit.normal = Vector3::up();
    hit.distance = d;
    hit.mask = MaskOfPoly(m.nav, ref);
    hit.hit = true;
    return true;
}

bool NavMeshWorld::Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, int areaMask) {
    hit = NavMeshHit();
    if (RefuseNonFinite("Raycast", source, target)) return false;
    const Impl& m = *impl_;
    if (!m.query) return false;
    dtQueryFilter filter;
    m.SetUpFilter(filter, areaMask);
    Vector3 start;
    const dtPolyRef startRef = m.NearestPoly(source, filter, kSourceReach, kSourceReach, start);
    if (!startRef) return false;
    float t = 0.0f, normal[3] = {0, 0, 0};
    std::vector<dtPolyRef> polys(256);
    int count = 0;
    if (dtStatusFailed(m.query->raycast(startRef, Ptr(start), Ptr(target), &filter, &t, normal, polys.data(),
                                        &count, static_cast<int>(polys.size()))))
        return false;
    // Detour sets t to FLT_MAX when the ray reaches the target unobstructed, otherwise to the
    // fraction travelled. From x = 0 to x = 10 with t = 0.25, the hit is at x = 2.5.
    const bool blocked = t <= 1.0f;
    Vector3 end = blocked ? start + (target - start) * t : target;
    // The ray is followed over the mesh in the horizontal plane only, so the interpolated height
    // can be off the surface. The height of the last polygon visited replaces it, or the
    // interpolated one stays if the lookup fails.
    if (count > 0) {
        float y = end.y;
        if (dtStatusSucceed(m.query->getPolyHeight(polys[static_cast<std::size_t>(count - 1)], Ptr(end), &y)))
            end.y = y;
    }
    hit.position = end;
    hit.normal = blocked ? FromDt(normal) : Vector3::zero();
    hit.distance = Vector3::Distance(start, end);
    hit.mask = count > 0 ? MaskOfPoly(m.nav, polys[static_cast<std::size_t>(count - 1)]) : 0;
    hit.hit = blocked;
    // True means an edge stopped the ray. False covers a clear ray and the early failures alike;
    // after a failure the hit keeps its default values.
    return blocked;
}

bool NavMeshWorld::FindClosestEdge(const Vector3& source, NavMeshHit& hit, int areaMask) {
    hit = NavMeshHit();
    if (RefuseNonFinite("FindClosestEdge", source, source)) return false;
    const Impl& m = *impl_;
    if (!m.query) return false;
    dtQueryFilter filter;
    m.SetUpFilter(filter, areaMask);
    Vector3 start;
    const dtPolyRef startRef = m.NearestPoly(source, filter, kSourceReach, kSourceReach, start);
    if (!startRef) return false;
    float distance = 0.0f, position[3], normal[3];
    // Looks for edges up to 1000 metres around the snapped start, and the distance is measured
    // from there rather than from source. A border with polygons the filter excludes counts as an
    // edge too.
    if (dtStatusFailed(
            m.query->findDistanceToWall(startRef, Ptr(start), 1000.0f, &filter, &distance, position, normal)))
        return false;
    hit.position = FromDt(position);
    hit.normal = FromDt(normal);
    hit.distance = distance;
    hit.mask = MaskOfPoly(m.nav, startRef);
    hit.hit = true;
    return true;
}

NavMesh::Triangulation NavMeshWorld::CalculateTriangulation() const {
    NavMesh::Triangulation out;
    const dtNavMesh* nav = impl_->nav;
    if (!nav) return out;
    for (int i = 0; i < nav->getMaxTiles(); ++i) {
        const dtMeshTile* tile = nav->getTile(i);
        // The mesh has a fixed number of tile slots, and those without a header are empty.
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            // Off-mesh connections are links between two points and have no surface to
            // triangulate.
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            const dtPolyDetail& pd = tile->detailMeshes[p];
            for (int j = 0; j < pd.triCount; ++j) {
                // Each detail triangle takes four bytes: three vertex indices and one byte of edge
                // flags, which is not used here.
                const unsigned char* t = &tile->detailTris[(pd.triBase + j) * 4];
                for (int k = 0; k < 3; ++k) {
                    // Indices below vertCount refer to the polygon's own corners, the rest to
                    // extra detail vertices. With 5 corners and vertBase 20, index 7 reads detail
                    // vertex 20 + 7 - 5 = 22.
                    const float* v = t[k] < poly.vertCount
                                         ? &tile->verts[poly.verts[t[k]] * 3]
                                         : &tile->detailVerts[(pd.vertBase + t[k] - poly.vertCount) * 3];
                    // The index is taken before the vertex is added. Vertices are not shared, so
                    // every triangle contributes three of its own.
                    out.indices.push_back(static_cast<int>(out.vertices.size()));
                    out.vertices.push_back(FromDt(v));
                }
                out.areas.push_back(static_cast<int>(poly.getArea()) - 1);
            }
        }
    }
    return out;
}

}  // namespace engine
