/*
 * Keeps raw component pointers in per-type lists and answers type lookups from them. Add,
 * SetActive and Remove keep a component's two slot numbers in step with its places in the `all`
 * and `active` lists of its type; a negative slot means it is not in that list. The First and
 * Collect templates call Refresh to settle which type ids match, then read those lists. Removal
 * leaves nulls behind, so readers start at `head` and skip null entries.
 */
#include "engine/core/ComponentRegistry.h"

#include <atomic>

#include "engine/core/Component.h"

namespace engine {
namespace {

std::atomic<std::uint32_t> gTypeCount{0};

// A list is compacted when its holes outnumber its live entries (and are more than a few), so a removal
// costs O(1) amortised and a list is never more than about half holes.
constexpr std::uint32_t kMinHolesToCompact = 32;

}  // namespace

namespace detail {

std::uint32_t NewComponentTypeId() {
    return gTypeCount.fetch_add(1, std::memory_order_relaxed);
}

std::uint32_t ComponentTypeCount() {
    return gTypeCount.load(std::memory_order_relaxed);
}

}  // namespace detail

void ComponentRegistry::Add(Component* c, std::uint32_t typeId, bool active) {
    // Type ids index the stores directly, so a first id of 5 makes six stores, some of them empty.
    // Growing may move them: a List pointer from ListOf must not be held across an Add.
    if (typeId >= stores_.size()) stores_.resize(typeId + 1);
    c->typeId_ = typeId;
    Store& store = stores_[typeId];
    if (c->allSlot_ < 0) Insert(store.all, c, c->allSlot_);
    if (active && c->activeSlot_ < 0) Insert(store.active, c, c->activeSlot_);
}

void ComponentRegistry::SetActive(Component* c, bool active) {
    if (c->allSlot_ < 0 || c->typeId_ >= stores_.size()) return;  // not filed (or already removed)
    Store& store = stores_[c->typeId_];
    if (active && c->activeSlot_ < 0)
        Insert(store.active, c, c->activeSlot_);
    else if (!active && c->activeSlot_ >= 0)
        Erase(store.active, c->activeSlot_, &Component::activeSlot_);
}

void ComponentRegistry::Remove(Component* c) {
    if (c->typeId_ >= stores_.size()) return;
    Store& store = stores_[c->typeId_];
    if (c->activeSlot_ >= 0) Erase(store.active, c->activeSlot_, &Component::activeSlot_);
    if (c->allSlot_ >= 0) Erase(store.all, c->allSlot_, &Component::allSlot_);
}

void ComponentRegistry::CollectAll(bool includeInactive, std::vector<Component*>& out) {
    for (const Store& store : stores_) {
        const List& list = includeInactive ? store.all : store.active;
        visits_ += list.items.size() - list.head;
        for (std::size_t i = list.head; i < list.items.size(); ++i)
            if (Component* c = list.items[i]) out.push_back(c);
    }
}

void ComponentRegistry::Refresh(detail::TypeMatches& matches, TypeTest test) {
    const std::uint32_t count = detail::ComponentTypeCount();
    for (; matches.seen < count; ++matches.seen) matches.pending.push_back(matches.seen);
    if (matches.pending.empty()) return;
    std::size_t kept = 0;
    for (std::uint32_t id : matches.pending) {
        ++visits_;
        // Any instance will do as the sample, so the `all` list is used and a type with only
        // inactive components can be tested too.
        Component* sample = id < stores_.size() ? FirstIn(stores_[id].all) : nullptr;
        if (!sample)
            matches.pending[kept++] = id;  // no instance here to test yet
        else if (test(sample))
            matches.yes.push_back(id);
    }
    matches.pending.resize(kept);
}

const ComponentRegistry::List* ComponentRegistry::ListOf(std::uint32_t typeId, bool includeInactive) const {
    if (typeId >= stores_.size()) return nullptr;
    const Store& store = stores_[typeId];
    return includeInactive ? &store.all : &store.active;
}

// Moves `head` past leading holes for good, so later lookups do not scan them again. Insert
// appends, so no entry before `head` is ever refilled.
Component* ComponentRegistry::FirstIn(const List& list) {
    if (list.live == 0) return nullptr;
    while (list.head < list.items.size()) {
        ++visits_;
        if (Component* c = list.items[list.head]) return c;
        ++list.head;
    }
    return nullptr;
}

void ComponentRegistry::Insert(List& list, Component* c, std::int32_t& slot) {
    slot = static_cast<std::int32_t>(list.items.size());
    list.items.push_back(c);
    ++list.live;
}

void ComponentRegistry::Erase(List& list, std::int32_t& slot, std::int32_t Component::*slotOf) {
    list.items[static_cast<std::size_t>(slot)] = nullptr;
    slot = -1;
    --list.live;
    const std::size_t holes = list.items.size() - list.live;
    if (list.live == 0) {
        list.items.clear();
        list.head = 0;
        return;
    }
    // With 40 live entries the 41st hole triggers compaction. Entries slide down in order within
    // the same vector, and `slotOf` says which slot field of the moved components to rewrite.
    if (holes < kMinHolesToCompact || holes <= list.live) return;
    std::size_t out = 0;
    for (Component* item : list.items) {
        if (!item) continue;
        item->*slotOf = static_cast<std::int32_t>(out);
        list.items[out++] = item;
    }
    list.items.resize(out);
    list.head = 0;
}

}  // namespace engine
