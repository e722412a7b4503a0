/*
 * Answers lookups over the plain lists of CityData by linear search, either by position or by id.
 * The first match in list order wins, and the pointers returned point into those lists, so they
 * last only as long as the lists stay unchanged.
 */
#include "content/city/CityData.h"

#include <cmath>

namespace content {

const CityBuilding* CityData::BuildingAt(const engine::Vector3& p) const {
    // The sides are exclusive: a 10 m wide building at x = 0 holds x = 4.9 but not 5. There is no
    // lower limit on y.
    auto inside = [&](const CityBuilding& b) {
        return std::fabs(p.x - b.x) < b.width * 0.5f && std::fabs(p.z - b.z) < b.depth * 0.5f &&
               p.y < b.height;
    };
    for (const CityBuilding& b : buildings)
        if (inside(b)) return &b;
    for (const CityAirfield& a : airfields)
        for (const CityBuilding& b : a.hangars)
            if (inside(b)) return &b;
    return nullptr;
}

const CityWater* CityData::WaterAt(const engine::Vector3& p) const {
    // The sides and the bottom are inclusive, the surface is not.
    for (const CityWater& w : water)
        if (p.x >= w.min.x && p.x <= w.max.x && p.z >= w.min.z && p.z <= w.max.z && p.y < w.surface &&
            p.y >= w.min.y)
            return &w;
    return nullptr;
}

const CityBlock* CityData::FindBlock(const std::string& id) const {
    for (const CityBlock& b : blocks)
        if (b.id == id) return &b;
    return nullptr;
}

const CityCheckpoint* CityData::FindCheckpoint(const std::string& id) const {
    for (const CityCheckpoint& k : checkpoints)
        if (k.id == id) return &k;
    return nullptr;
}

bool CityData::HasObject(const std::string& id) const {
    auto in = [&](const auto& list) {
        for (const auto& item : list)
            if (item.id == id) return true;
        return false;
    };
    if (in(blocks) || in(buildings) || in(roads) || in(vehicles) || in(garages) || in(keys) || in(piers) ||
        in(water) || in(parks) || in(helipads) || in(carParks) || in(airfields) || in(characters) ||
        in(enemyPosts) || in(pickups) || in(targets) || in(spawners) || in(checkpoints) || in(intersections))
        return true;
    // A door's id sits inside its garage record, so the generic search over `id` misses it.
    for (const CityGarage& g : garages)
        if (g.doorId == id) return true;
    return false;
}

}  // namespace content
