/*
 * Produces a copy of the settings in which values out of range are replaced, leaving the original
 * untouched. The order of the steps matters: the agent radius is settled first because the voxel
 * size falls back to half of it, and the voxel height in turn falls back to half the voxel size.
 */
#include "engine/navigation/NavMeshBuildSettings.h"

#include <cmath>

#include "engine/navigation/NavMeshAreas.h"

namespace engine {

namespace {

// Both limits are inclusive, and NaN or an infinity counts as out of range. With null `warnings`
// the value is still replaced, only silently.
void Check(float& value, float fallback, float minimum, float maximum, const char* name,
           std::vector<std::string>* warnings) {
    if (std::isfinite(value) && value >= minimum && value <= maximum) return;
    if (warnings)
        warnings->push_back(std::string("NavMesh: setting '") + name + "' is out of range (" +
                            std::to_string(value) + "); using " + std::to_string(fallback));
    value = fallback;
}

}  // namespace

NavMeshBuildSettings NavMeshBuildSettings::Sanitized(std::vector<std::string>* warnings) const {
    const NavMeshBuildSettings d;
    NavMeshBuildSettings s = *this;
    Check(s.agentRadius, d.agentRadius, 0.01f, 50.0f, "agentRadius", warnings);
    Check(s.agentHeight, d.agentHeight, 0.05f, 100.0f, "agentHeight", warnings);
    Check(s.agentClimb, d.agentClimb, 0.0f, 50.0f, "agentClimb", warnings);
    Check(s.agentSlope, d.agentSlope, 0.0f, 89.9f, "agentSlope", warnings);
    if (s.voxelSize != 0.0f) Check(s.voxelSize, s.agentRadius * 0.5f, 0.01f, 10.0f, "voxelSize", warnings);
    // Zero asks for a derived size and so skips the range check: radius 0.5 gives a voxel size of
    // 0.25, which then gives a voxel height of 0.125.
    if (s.voxelSize == 0.0f) s.voxelSize = s.agentRadius * 0.5f;
    if (s.voxelHeight != 0.0f)
        Check(s.voxelHeight, s.voxelSize * 0.5f, 0.005f, 10.0f, "voxelHeight", warnings);
    if (s.voxelHeight == 0.0f) s.voxelHeight = s.voxelSize * 0.5f;
    if (s.tileSize < 16 || s.tileSize > 1024) {
        if (warnings)
            warnings->push_back("NavMesh: setting 'tileSize' is out of range (" + std::to_string(s.tileSize) +
                                "); using " + std::to_string(d.tileSize));
        s.tileSize = d.tileSize;
    }
    Check(s.minRegionArea, d.minRegionArea, 0.0f, 1e6f, "minRegionArea", warnings);
    if (s.defaultArea < 0 || s.defaultArea >= NavMeshAreas::kCount) {
        if (warnings)
            warnings->push_back("NavMesh: setting 'defaultArea' is out of range (" +
                                std::to_string(s.defaultArea) + "); using 0");
        s.defaultArea = 0;
    }
    const Vector3 c = s.buildBounds.center(), e = s.buildBounds.extents();
    // One test covers six numbers, since a NaN or infinity in any term carries into the sum. Zero
    // extents pass and mean no limit.
    if (!std::isfinite(c.x + c.y + c.z + e.x + e.y + e.z) || e.x < 0 || e.y < 0 || e.z < 0) {
        if (warnings) warnings->push_back("NavMesh: setting 'buildBounds' is not a box; building everything");
        s.buildBounds = Bounds();
    }
    if (s.buildThreads < 0 || s.buildThreads > 64) s.buildThreads = 0;
    return s;
}

}  // namespace engine
