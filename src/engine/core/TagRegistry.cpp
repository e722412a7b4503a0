/*
 * Keeps a list of active objects per tag, so finding by tag need not walk the scenes. Sync brings
 * an object's entry in line with its tag and active state, and Remove takes it out. Each object
 * stores its list and slot, which makes removal direct but obliges whatever moves an entry to
 * update its slot.
 */
#include "engine/core/TagRegistry.h"

#include "engine/core/GameObject.h"

namespace engine {
namespace {

// Compaction needs at least this many holes and more holes than live entries. With 100 entries,
// the 50th removal leaves 50 of each and does nothing; the 51st compacts.
constexpr std::uint32_t kMinHolesToCompact = 32;

}  // namespace

void TagRegistry::Erase(List& list, std::int32_t& slot) {
    // Leaving a hole keeps the other objects' slots valid.
    list.items[static_cast<std::size_t>(slot)] = nullptr;
    slot = -1;
    --list.live;
    const std::size_t holes = list.items.size() - list.live;
    if (list.live == 0) {
        list.items.clear();
        list.head = 0;
        return;
    }
    if (holes < kMinHolesToCompact || holes <= list.live) return;
    std::size_t out = 0;
    // Packs in place and in order; the write position never passes the read position.
    for (GameObject* item : list.items) {
        if (!item) continue;
        item->tagSlot_ = static_cast<std::int32_t>(out);
        list.items[out++] = item;
    }
    list.items.resize(out);
    list.head = 0;
}

TagRegistry::List* TagRegistry::Find(std::string_view tag) {
    auto it = lists_.find(tag);
    return it == lists_.end() ? nullptr : &it->second;
}

void TagRegistry::Sync(GameObject* go) {
    const bool wanted = !go->isDestroyed() && go->activeInHierarchy();
    if (go->tagList_) {
        if (wanted && go->tagList_ == Find(go->tag.str())) return;  // listed where it belongs
        Remove(go);
    }
    if (!wanted) return;
    auto it = lists_.find(go->tag.str());
    if (it == lists_.end()) it = lists_.emplace(go->tag.str(), List{}).first;
    List& list = it->second;
    // Objects hold this pointer, so lists must not move in memory while they have entries.
    go->tagList_ = &list;
    go->tagSlot_ = static_cast<std::int32_t>(list.items.size());
    list.items.push_back(go);
    ++list.live;
}

void TagRegistry::Remove(GameObject* go) {
    if (!go->tagList_) return;
    Erase(*go->tagList_, go->tagSlot_);
    go->tagList_ = nullptr;
}

GameObject* TagRegistry::First(std::string_view tag) {
    List* list = Find(tag);
    if (!list || list->live == 0) return nullptr;
    while (list->head < list->items.size()) {
        ++visits_;
        if (GameObject* go = list->items[list->head]) return go;
        // Entries are only appended, so a hole passed once need not be visited again.
        ++list->head;
    }
    return nullptr;
}

void TagRegistry::Collect(std::string_view tag, std::vector<GameObject*>& out) {
    List* list = Find(tag);
    if (!list) return;
    visits_ += list->items.size() - list->head;
    for (std::size_t i = list->head; i < list->items.size(); ++i)
        if (GameObject* go = list->items[i]) out.push_back(go);
}

}  // namespace engine
