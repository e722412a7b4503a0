#pragma once
// TagRegistry: the engine's index of objects by tag, so that FindWithTag and FindGameObjectsWithTag never
// walk the world.
//
// An object is listed under its tag while it is alive and active in the hierarchy. The engine updates the
// index where those facts change: when the object is created, when its tag is assigned (GameObject::tag is
// a field that tells the engine), when it goes on or off in the hierarchy, when its destroy takes effect.
// A lookup costs the number of active objects with that tag (FindWithTag: the first one), whatever the
// size of the world. Lists keep the order objects entered them; removal is O(1) amortised. One per Engine;
// main-thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;

class TagRegistry {
public:
    struct List {
        std::vector<GameObject*> items;  // nullptr entries are holes
        std::uint32_t live = 0;
        std::uint32_t head = 0;  // every entry before it is a hole
    };

    TagRegistry() = default;
    TagRegistry(const TagRegistry&) = delete;
    TagRegistry& operator=(const TagRegistry&) = delete;

    // Lists or unlists `go` under its current tag according to whether it is alive and active in the
    // hierarchy (moving it when its tag changed). Idempotent.
    void Sync(GameObject* go);
    // Its destroy took effect.
    void Remove(GameObject* go);

    GameObject* First(std::string_view tag);
    void Collect(std::string_view tag, std::vector<GameObject*>& out);

    // Entries looked at by lookups so far (see ComponentRegistry::visits).
    std::uint64_t visits() const { return visits_; }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    List* Find(std::string_view tag);
    static void Erase(List& list, std::int32_t& slot);

    std::unordered_map<std::string, List, Hash, std::equal_to<>> lists_;  // nodes never move
    std::uint64_t visits_ = 0;
};

}  // namespace engine
