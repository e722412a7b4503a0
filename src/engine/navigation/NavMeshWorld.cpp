// NavMeshWorld: the scene service, its life and its registrations. Building is in NavMeshBuild.cpp, queries
// in NavMeshQueries.cpp, agents and obstacles in NavMeshCrowd.cpp.

#include "engine/navigation/NavMeshWorld.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshWorldImpl.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {

NavMeshWorld::NavMeshWorld(Scene& scene) : impl_(std::make_unique<Impl>()) {
    impl_->scene = &scene;
    NavigationSystem::EnsureRunning();
}

// A world without a scene, which does not start the navigation system.
NavMeshWorld::NavMeshWorld() : impl_(std::make_unique<Impl>()) {}

// Clearing world_ matters because an obstacle's OnDisable calls Unregister through it and would
// otherwise reach a destroyed world. This body runs before impl_ is destroyed, so both lists are
// still usable here.
NavMeshWorld::~NavMeshWorld() {
    // Agents and obstacles that outlive the world (moved to another scene) forget it.
    for (NavMeshAgent* a : impl_->agents) {
        a->world_ = nullptr;
        a->crowdIndex_ = -1;
        a->hasDestination_ = false;
        a->awaitingPath_ = false;
    }
    for (auto& o : impl_->obstacles)
        if (o->obstacle) {
            o->obstacle->world_ = nullptr;
            o->obstacle->carved_ = false;
        }
}

NavMeshWorld::Impl::~Impl() {
    FreeDetour();
}

// Releases the crowd and the query before the mesh, since both refer to it. Every pointer is
// nulled, so a repeated call does no harm. Agents and obstacles stay registered, but their crowd
// indices and slots are cleared because they belonged to the freed crowd.
void NavMeshWorld::Impl::FreeDetour() {
    dtFreeCrowd(crowd);
    crowd = nullptr;
    crowdCapacity = 0;
    dtFreeNavMeshQuery(query);
    query = nullptr;
    dtFreeNavMesh(nav);
    nav = nullptr;
    slotAgent.clear();
    for (NavMeshAgent* a : agents) a->crowdIndex_ = -1;
    for (auto& o : obstacles) o->slots.clear();
    filterCount = 0;
    dirtyTiles.clear();
}

bool NavMeshWorld::isBuilt() const {
    return impl_->built;
}

// A mesh whose tiles hold no polygons counts as no mesh, so this can differ from isBuilt.
bool NavMeshWorld::hasMesh() const {
    return polygonCount() > 0;
}

int NavMeshWorld::tileCount() const {
    const dtNavMesh* nav = impl_->nav;
    if (!nav) return 0;
    int n = 0;
    for (int i = 0; i < nav->getMaxTiles(); ++i) {
        const dtMeshTile* tile = nav->getTile(i);
        // Only tiles with at least one polygon are counted, not every slot in use.
        if (tile && tile->header && tile->header->polyCount > 0) ++n;
    }
    return n;
}

int NavMeshWorld::polygonCount() const {
    const dtNavMesh* nav = impl_->nav;
    if (!nav) return 0;
    int n = 0;
    for (int i = 0; i < nav->getMaxTiles(); ++i) {
        const dtMeshTile* tile = nav->getTile(i);
        if (tile && tile->header) n += tile->header->polyCount;
    }
    return n;
}

const NavMeshBuildSettings& NavMeshWorld::settings() const {
    return impl_->settings;
}

int NavMeshWorld::agentCount() const {
    return static_cast<int>(impl_->agents.size());
}

int NavMeshWorld::obstacleCount() const {
    return static_cast<int>(impl_->obstacles.size());
}

void NavMeshWorld::Register(NavMeshAgent& agent) {
    Impl& m = *impl_;
    agent.world_ = this;
    agent.crowdIndex_ = -1;
    // The cached position is the point below the transform by baseOffset: a height of 5 with an
    // offset of 1 gives 4.
    agent.nextPositionCache_ = agent.transform().position() - Vector3(0, agent.baseOffset, 0);
    // Registering twice keeps a single entry but still refreshes the cached position and the crowd
    // index.
    if (std::find(m.agents.begin(), m.agents.end(), &agent) == m.agents.end()) m.agents.push_back(&agent);
    if (!m.built) return;  // placed when a mesh is built
    // An agent that cannot be placed is only warned about and stays in the list.
    if (!m.PlaceAgent(agent, agent.nextPositionCache_, false))
        Debug::LogWarning("NavMeshAgent: '" + agent.gameObject().name +
                          "' is not close enough to the NavMesh to be placed on it");
}

void NavMeshWorld::Unregister(NavMeshAgent& agent) {
    Impl& m = *impl_;
    m.RemoveAgent(agent);
    m.agents.erase(std::remove(m.agents.begin(), m.agents.end(), &agent), m.agents.end());
    agent.world_ = nullptr;
    agent.hasDestination_ = false;
    agent.awaitingPath_ = false;
}

void NavMeshWorld::Register(NavMeshObstacle& obstacle) {
    Impl& m = *impl_;
    obstacle.world_ = this;
    // One record per obstacle; a repeated registration keeps the existing record with its slots
    // and carve state.
    for (auto& o : m.obstacles)
        if (o->obstacle == &obstacle) return;
    auto record = std::make_unique<NavObstacleRecord>();
    record->obstacle = &obstacle;
    m.obstacles.push_back(std::move(record));
}

void NavMeshWorld::Unregister(NavMeshObstacle& obstacle) {
    Impl& m = *impl_;
    for (std::size_t i = 0; i < m.obstacles.size(); ++i) {
        NavObstacleRecord& r = *m.obstacles[i];
        if (r.obstacle != &obstacle) continue;
        m.RemoveObstacleSlots(r);
        // The hole's bounds exist only in the record, so its tiles must be marked before the erase
        // below, after which r is no longer valid.
        if (r.carved) m.MarkTilesDirty(r.carve.boundsMin, r.carve.boundsMax);
        m.obstacles.erase(m.obstacles.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
    obstacle.world_ = nullptr;
    obstacle.carved_ = false;
}

}  // namespace engine
