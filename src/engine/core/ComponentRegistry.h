#pragma once
// ComponentRegistry: the engine's store of components by type, so that FindObjectOfType<T>,
// FindObjectsOfType<T> and the engine's own "every component" passes never walk the world.
//
// Every component is filed under its concrete type (the T of AddComponent<T>) from the moment it is added
// until its destroy takes effect, in two lists: `all` (every live component, for includeInactive lookups)
// and `active` (those on an object active in the hierarchy). The engine keeps the lists up to date where
// the facts change: when a component is added, when an object is switched on or off (directly or through
// an ancestor or a re-parenting), when a destroy takes effect. Game code never registers anything.
//
// A lookup for T visits only the lists of concrete types that are T or derive from it (found by a
// dynamic_cast on one instance of each type, cached per T for the process), so it costs the number of
// matching components, not the size of the world; FindObjectOfType<T> looks at the first one. Lists keep
// the order components entered them; removal leaves a hole that a later compaction fills, so adding and
// removing are O(1) amortised. One per Engine; main-thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

namespace detail {

// Process-wide ids of component types, handed out when a type is first added.
std::uint32_t NewComponentTypeId();
std::uint32_t ComponentTypeCount();
template <class T>
std::uint32_t ComponentTypeId() {
    static const std::uint32_t id = NewComponentTypeId();
    return id;
}

// Which concrete component types a lookup type T matches; resolved lazily (a type can be tested only once
// an instance of it exists), shared by every Engine of the process.
struct TypeMatches {
    std::vector<std::uint32_t> yes;      // concrete types whose components are T
    std::vector<std::uint32_t> pending;  // not yet tested
    std::uint32_t seen = 0;              // type ids below this are in yes, pending or known not to match
};
template <class T>
TypeMatches& MatchesOf() {
    static TypeMatches matches;
    return matches;
}

}  // namespace detail

class ComponentRegistry {
public:
    // One list of components; nullptr entries are holes left by removals.
    struct List {
        std::vector<Component*> items;
        std::uint32_t live = 0;
        mutable std::uint32_t head = 0;  // every entry before it is a hole
    };

    ComponentRegistry() = default;
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    // Files a newly added component (of concrete type `typeId`), in `active` too when its object is active.
    void Add(Component* c, std::uint32_t typeId, bool active);
    // Its object went on or off in the hierarchy.
    void SetActive(Component* c, bool active);
    // Its destroy took effect; idempotent.
    void Remove(Component* c);

    // The first component that is a T (active objects only unless includeInactive), or nullptr.
    template <class T>
    T* First(bool includeInactive);
    // Every component that is a T, appended to `out` in no defined order.
    template <class T>
    void Collect(bool includeInactive, std::vector<Component*>& out);
    // Every filed component (of every type), appended to `out`.
    void CollectAll(bool includeInactive, std::vector<Component*>& out);

    // Entries (components and holes) that lookups have looked at since the registry was made: the work
    // of lookups, for tests and benchmarks that show it does not grow with the world.
    std::uint64_t visits() const { return visits_; }

private:
    struct Store {
        List active;
        List all;
    };
    using TypeTest = bool (*)(Component*);

    void Refresh(detail::TypeMatches& matches, TypeTest test);
    const List* ListOf(std::uint32_t typeId, bool includeInactive) const;
    Component* FirstIn(const List& list);
    static void Insert(List& list, Component* c, std::int32_t& slot);
    static void Erase(List& list, std::int32_t& slot, std::int32_t Component::*slotOf);

    std::vector<Store> stores_;  // by type id
    std::uint64_t visits_ = 0;
};

// ---- templates ----

template <class T>
T* ComponentRegistry::First(bool includeInactive) {
    detail::TypeMatches& matches = detail::MatchesOf<T>();
    Refresh(matches, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
    for (std::uint32_t id : matches.yes)
        if (const List* list = ListOf(id, includeInactive))
            if (Component* c = FirstIn(*list)) return dynamic_cast<T*>(c);
    return nullptr;
}

template <class T>
void ComponentRegistry::Collect(bool includeInactive, std::vector<Component*>& out) {
    detail::TypeMatches& matches = detail::MatchesOf<T>();
    Refresh(matches, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
    for (std::uint32_t id : matches.yes) {
        const List* list = ListOf(id, includeInactive);
        if (!list) continue;
        visits_ += list->items.size() - list->head;
        for (std::size_t i = list->head; i < list->items.size(); ++i)
            if (Component* c = list->items[i]) out.push_back(c);
    }
}

}  // namespace engine
