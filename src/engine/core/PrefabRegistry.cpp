/*
 * Keeps prefabs in one process-wide map ordered by name.
 */
#include "engine/core/PrefabRegistry.h"

#include <map>

#include "engine/log/Debug.h"

namespace engine {
namespace {

std::map<std::string, Prefab, std::less<>>& Prefabs() {
    // Allocated once and not deleted, so the map stays usable while other statics are destroyed at
    // exit.
    static auto* prefabs = new std::map<std::string, Prefab, std::less<>>();
    return *prefabs;
}

}  // namespace

void PrefabRegistry::Register(Prefab prefab) {
    if (prefab.name.empty()) {
        Debug::LogError("PrefabRegistry::Register: a prefab needs a name");
        return;
    }
    // A separate copy becomes the key, so prefab.name is still intact for the stored value.
    std::string key = prefab.name;
    Prefabs()[std::move(key)] = std::move(prefab);
}

const Prefab* PrefabRegistry::Find(std::string_view name) {
    auto& prefabs = Prefabs();
    auto it = prefabs.find(name);
    // Points into the map's node: other registrations leave it valid, Clear does not.
    return it == prefabs.end() ? nullptr : &it->second;
}

std::vector<std::string> PrefabRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [name, prefab] : Prefabs()) out.push_back(name);
    return out;
}

void PrefabRegistry::Clear() {
    Prefabs().clear();
}

}  // namespace engine
