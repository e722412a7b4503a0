/*
 * Keeps copies of templates in one ring per tag, so that a spawn can reuse an inactive object.
 * Prepare builds the queues once, from Start or from an earlier call that needs them, and
 * poolDictionary then leads from a tag to its TagQueue. A copy goes from Pop through SpawnFromPool
 * to its user and comes back through Queue and Push; `queued`, `out` and `spawnSerial` in its
 * PoolMember tell where it is in that cycle. Delayed returns wait in pending_ until Update passes
 * them to Queue.
 */
#include "gameplay/combat/GenericObjectPool.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/render/QualitySettings.h"
#include "gameplay/combat/IPooledObject.h"
#include "gameplay/combat/PoolMember.h"

namespace MetroSandbox {

using engine::GameObject;
using engine::Ref;

engine::Ref<GenericObjectPool> GenericObjectPool::Instance;

namespace {
// Corrects the scene values: a negative size counts as 0, a capacity of 0 or less takes the
// default, and a larger size wins. Size 300 with capacity 0 gives max(256, 300, 1) = 300. The
// result is at least 1, which the modulo on the ring size needs.
int CapacityOf(const GenericObjectPool::Pool& pool) {
    const int size = std::max(0, pool.size);
    const int capacity = pool.capacity > 0 ? pool.capacity : GenericObjectPool::kDefaultCapacity;
    return std::max({capacity, size, 1});
}
}  // namespace

void GenericObjectPool::Awake() {
    if (Instance && Instance.get() != this) {
        engine::Debug::LogWarning("GenericObjectPool: a pool lives already; this copy removes itself");
        engine::Object::Destroy(&gameObject());
        return;
    }
    Instance = this;
    if (engine::Application::isMobilePlatform()) engine::Object::DontDestroyOnLoad(&gameObject());
}

void GenericObjectPool::OnDestroy() {
    // A duplicate removed by Awake comes through here too and must not clear the reference to the
    // live pool.
    if (Instance.get() == this) Instance.reset();
}

void GenericObjectPool::Start() {
    if (engine::Application::isMobilePlatform()) {
        engine::Application::targetFrameRate = 60;
        engine::QualitySettings::SetVSyncCount(0);
    }
    Prepare();
}

void GenericObjectPool::Prepare() {
    if (prepared_) return;
    // Set before any work, so a nested call made while copies are instantiated returns at once
    // instead of clearing the queues.
    prepared_ = true;
    poolDictionary.clear();
    queues_.clear();
    std::size_t totalCapacity = 0;
    for (std::size_t i = 0; i < pools.size(); ++i) {
        const Pool& pool = pools[i];
        if (poolDictionary.find(pool.tag) != poolDictionary.end()) {
            engine::Debug::LogWarning(fmt::format(
                "GenericObjectPool: the tag \"{}\" is defined twice; the first definition is used",
                pool.tag));
            continue;
        }
        if (!pool.prefab.valid())
            engine::Debug::LogWarning(fmt::format(
                "GenericObjectPool: the pool \"{}\" has no template; it hands out nothing", pool.tag));
        TagQueue queue;
        // Queue and pool indices differ after a skipped duplicate: with tags A, A, B the pool of B
        // is 2 and its queue is 1. MakeCopy follows this link to the template.
        queue.pool = i;
        const int capacity = CapacityOf(pool);
        queue.ring.resize(static_cast<std::size_t>(capacity));
        queue.members.reserve(static_cast<std::size_t>(capacity));
        queue.stats.tag = pool.tag;
        queue.stats.size = std::max(0, pool.size);
        queue.stats.capacity = capacity;
        totalCapacity += static_cast<std::size_t>(capacity);
        poolDictionary.emplace(pool.tag, static_cast<int>(queues_.size()));
        queues_.push_back(std::move(queue));
    }
    pending_.reserve(totalCapacity);
    // Copies are made in a second pass, when queues_ has its final length: MakeCopy and Push hold
    // references into it, which a push_back could invalidate.
    for (std::size_t t = 0; t < queues_.size(); ++t) {
        const int size = std::max(0, pools[queues_[t].pool].size);
        for (int k = 0; k < size; ++k) {
            PoolMember* copy = MakeCopy(static_cast<int>(t));
            if (!copy) break;
            Push(static_cast<int>(t), *copy);
        }
    }
}

int GenericObjectPool::TagIndex(std::string_view tag) const {
    // The std::less<> comparator of the map allows a lookup by string_view without building a
    // std::string. The result indexes queues_, not `pools`.
    auto it = poolDictionary.find(tag);
    return it == poolDictionary.end() ? -1 : it->second;
}

bool GenericObjectPool::HasTag(std::string_view tag) const {
    return TagIndex(tag) >= 0;
}

// A new copy of the tag's template: inactive, under the pool, marked as this pool's.
PoolMember* GenericObjectPool::MakeCopy(int tagIndex) {
    // The copy is not queued here: Prepare and ExpandPool push it, while SpawnFromPool hands it
    // out directly. Without a valid template the result is nullptr.
    TagQueue& queue = queues_[static_cast<std::size_t>(tagIndex)];
    const Pool& pool = pools[queue.pool];
    if (!pool.prefab.valid()) return nullptr;
    GameObject* copy =
        engine::Instantiate(pool.prefab, transform().position(), transform().rotation(), &transform());
    if (!copy) return nullptr;
    auto* member = copy->AddComponent<PoolMember>();
    copy->SetActive(false);
    member->owner = this;
    member->tagIndex = tagIndex;
    member->FindPooled();
    queue.members.emplace_back(member);
    CountMembers(queue);
    return member;
}

// Forgets copies that were destroyed by someone else, so the counts stay true.
void GenericObjectPool::CountMembers(TagQueue& queue) {
    auto dead = [](const Ref<PoolMember>& m) { return !m; };
    if (std::any_of(queue.members.begin(), queue.members.end(), dead))
        queue.members.erase(std::remove_if(queue.members.begin(), queue.members.end(), dead),
                            queue.members.end());
    queue.stats.created = static_cast<int>(queue.members.size());
}

void GenericObjectPool::Push(int tagIndex, PoolMember& member) {
    TagQueue& queue = queues_[static_cast<std::size_t>(tagIndex)];
    // The ring can be full once objects this pool did not make have joined through Queue; it then
    // doubles, say from 256 to 512.
    if (queue.count == queue.ring.size()) Grow(queue, static_cast<int>(queue.ring.size()) * 2);
    // The free slot lies `count` places after the oldest entry and wraps: with size 4, head 3 and
    // count 2, slots 3 and 0 are taken and the new entry goes to (3 + 2) % 4 = 1.
    queue.ring[(queue.head + queue.count) % queue.ring.size()] = &member;
    ++queue.count;
    queue.stats.idle = static_cast<int>(queue.count);
    member.queued = true;
}

// The oldest idle copy that still exists, or nullptr.
PoolMember* GenericObjectPool::Pop(int tagIndex) {
    TagQueue& queue = queues_[static_cast<std::size_t>(tagIndex)];
    while (queue.count > 0) {
        PoolMember* member = queue.ring[queue.head].get();
        queue.ring[queue.head].reset();
        queue.head = (queue.head + 1) % queue.ring.size();
        --queue.count;
        queue.stats.idle = static_cast<int>(queue.count);
        if (member) {
            // Must be cleared on the way out, or Queue would take the next return for a repeat and
            // ignore it.
            member->queued = false;
            return member;
        }
        CountMembers(queue);  // a copy destroyed while idle
    }
    return nullptr;
}

// At capacity: the copy handed out longest ago is taken back (switched off) to be handed out again. It stays
// counted as in use.
PoolMember* GenericObjectPool::Reclaim(int tagIndex) {
    // Serials rise with each hand-out, so the smallest one among the copies with `out` set marks
    // the longest use: of 5, 9 and 7, the copy with 5 is taken. The search visits every member;
    // with none out the result is nullptr.
    TagQueue& queue = queues_[static_cast<std::size_t>(tagIndex)];
    PoolMember* oldest = nullptr;
    std::uint64_t oldestSerial = std::numeric_limits<std::uint64_t>::max();
    for (const Ref<PoolMember>& m : queue.members) {
        PoolMember* member = m.get();
        if (!member || !member->out) continue;
        if (member->spawnSerial < oldestSerial) {
            oldestSerial = member->spawnSerial;
            oldest = member;
        }
    }
    if (oldest) {
        oldest->gameObject().SetActive(false);
        ++queue.stats.reclaimed;
    }
    return oldest;
}

void GenericObjectPool::Grow(TagQueue& queue, int newCapacity) {
    // newCapacity must be at least `count`, since every idle entry needs a slot. Push doubles a
    // full ring and ExpandPool asks for more than the present capacity, so both keep to this.
    std::vector<Ref<PoolMember>> ring(static_cast<std::size_t>(std::max(newCapacity, 1)));
    // Unrolls the ring so that the oldest entry lands in slot 0: with size 4, head 3 and count 2,
    // slots 3 and 0 become 0 and 1. This keeps the first-in first-out order under the new size.
    for (std::size_t k = 0; k < queue.count; ++k) ring[k] = queue.ring[(queue.head + k) % queue.ring.size()];
    queue.ring = std::move(ring);
    queue.head = 0;
    queue.members.reserve(queue.ring.size());
    queue.stats.capacity = static_cast<int>(queue.ring.size());
}

GameObject* GenericObjectPool::SpawnFromPool(std::string_view tag, const engine::Vector3& position,
                                             const engine::Quaternion& rotation) {
    Prepare();
    const int t = TagIndex(tag);
    if (t < 0) {
        engine::Debug::LogWarning(fmt::format("Pool with tag {} doesn't exist.", tag));
        return nullptr;
    }
    TagQueue& queue = queues_[static_cast<std::size_t>(t)];
    PoolMember* member = Pop(t);
    if (!member) {
        // Destroyed copies must leave the count before the comparison. With 256 made, 2 of them
        // gone and a capacity of 256, 254 < 256 allows a new copy instead of a take-back.
        CountMembers(queue);
        if (queue.stats.created < queue.stats.capacity) {
            member = MakeCopy(t);
            if (member) ++queue.stats.grown;
        } else {
            member = Reclaim(t);
        }
    }
    if (!member) return nullptr;
    GameObject& object = member->gameObject();
    // Placed while still inactive, so code that runs on activation finds the new position.
    object.transform().SetPositionAndRotation(position, rotation);
    object.SetActive(true);
    // The new serial voids delayed returns that were requested for an earlier hand-out of this
    // copy.
    member->spawnSerial = ++serial_;
    // A reclaimed copy still has `out` set and is counted already; adding it again would inflate
    // inUse and highWater.
    if (!member->out) ++queue.stats.inUse;
    member->out = true;
    ++queue.stats.spawns;
    queue.stats.highWater = std::max(queue.stats.highWater, queue.stats.inUse);
    // Every copy handed out is reset, a fresh one as much as a reused one.
    if (IPooledObject* pooled = member->Pooled()) pooled->OnObjectSpawn();
    return &object;
}

void GenericObjectPool::Queue(int tagIndex, GameObject& object, PoolMember* member) {
    TagQueue& queue = queues_[static_cast<std::size_t>(tagIndex)];
    if (member && member->owner.get() == this && member->queued) return;  // waits in its queue already
    object.SetActive(false);
    if (object.transform().parent() != &transform()) object.transform().SetParent(&transform(), true);
    if (!member || member->owner.get() != this) {
        // An object this pool did not make joins the tag's queue for good.
        if (!member) member = object.AddComponent<PoolMember>();
        if (!member) return;
        // Adoption also takes over a mark that names another pool. `out` is cleared so that the
        // block below does not lower inUse for an object that was not counted here.
        member->owner = this;
        member->tagIndex = tagIndex;
        member->out = false;
        member->FindPooled();
        queue.members.emplace_back(member);
        CountMembers(queue);
    }
    if (member->out) {
        member->out = false;
        if (queue.stats.inUse > 0) --queue.stats.inUse;
    }
    Push(tagIndex, *member);
}

void GenericObjectPool::ReturnToPool(std::string_view tag, GameObject* objectToReturn) {
    if (!objectToReturn || !engine::Object::IsAlive(objectToReturn)) return;
    Prepare();
    auto* member = objectToReturn->GetComponent<PoolMember>();
    int t = TagIndex(tag);
    if (t < 0) {
        if (member && member->owner.get() == this && member->tagIndex >= 0) {
            t = member->tagIndex;
            engine::Debug::LogWarning(fmt::format(
                "GenericObjectPool: '{}' was returned under the unknown tag \"{}\"; it goes back to \"{}\"",
                objectToReturn->name, tag, queues_[static_cast<std::size_t>(t)].stats.tag));
        } else {
            engine::Debug::LogWarning(fmt::format(
                "GenericObjectPool: '{}' was returned under the unknown tag \"{}\" and is no copy of this "
                "pool; it is switched off and left where it is",
                objectToReturn->name, tag));
            objectToReturn->SetActive(false);
            return;
        }
    } else if (member && member->owner.get() == this && member->tagIndex != t) {
        engine::Debug::LogWarning(fmt::format(
            "GenericObjectPool: '{}' was returned under \"{}\" but belongs to \"{}\"; it goes back to its "
            "own "
            "tag",
            objectToReturn->name, tag, queues_[static_cast<std::size_t>(member->tagIndex)].stats.tag));
        // The counts and the member list belong to the tag that made the copy, so a copy of B
        // returned under A is queued under B.
        t = member->tagIndex;
    }
    Queue(t, *objectToReturn, member);
}

void GenericObjectPool::ReturnToPoolAfter(std::string_view tag, GameObject* objectToReturn, float seconds) {
    if (!objectToReturn) return;
    Prepare();
    auto* member = objectToReturn->GetComponent<PoolMember>();
    if (TagIndex(tag) < 0 || !member || member->owner.get() != this) {
        ReturnToPool(tag, objectToReturn);  // the same checks and warnings, at once
        return;
    }
    // A negative delay counts as 0. The tag is not stored, because Update queues the copy under
    // its own tagIndex.
    pending_.push_back(
        {Ref<PoolMember>(member), member->spawnSerial, engine::Time::time + std::max(0.0f, seconds)});
}

void GenericObjectPool::Update() {
    if (pending_.empty()) return;
    const double now = engine::Time::time;
    // Compacts in place: entries not yet due slide to the front in order. Due times 1, 5 and 2 at
    // time 3 leave the 5 in slot 0 and `kept` at 1; the resize then drops the rest.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        PendingReturn& p = pending_[i];
        if (p.dueAt > now) {
            if (kept != i) pending_[kept] = std::move(p);
            ++kept;
            continue;
        }
        PoolMember* member = p.member.get();
        // A copy taken back, or taken back and handed out again, since the request is left alone.
        if (!member || member->queued || member->spawnSerial != p.serial) continue;
        Queue(member->tagIndex, member->gameObject(), member);
    }
    pending_.resize(kept);
}

void GenericObjectPool::ExpandPool(std::string_view tag, int additionalSize) {
    Prepare();
    const int t = TagIndex(tag);
    if (t < 0 || additionalSize <= 0) return;
    TagQueue& queue = queues_[static_cast<std::size_t>(t)];
    Pool& pool = pools[queue.pool];
    CountMembers(queue);
    // `created` includes copies in use, which count against the capacity too. With 250 made, a
    // capacity of 256 and 10 more asked for, 260 > 256 grows the ring to 260.
    const int needed = queue.stats.created + additionalSize;
    if (needed > queue.stats.capacity) Grow(queue, needed);
    pool.capacity = queue.stats.capacity;
    for (int k = 0; k < additionalSize; ++k) {
        PoolMember* copy = MakeCopy(t);
        if (!copy) break;
        Push(t, *copy);
    }
    pool.size += additionalSize;
    queue.stats.size = pool.size;
    queue.stats.idle = static_cast<int>(queue.count);
}

std::vector<GenericObjectPool::TagStats> GenericObjectPool::Stats() const {
    std::vector<TagStats> out;
    out.reserve(queues_.size());
    for (const TagQueue& q : queues_) out.push_back(q.stats);
    return out;
}

const GenericObjectPool::TagStats* GenericObjectPool::StatsOf(std::string_view tag) const {
    const int t = TagIndex(tag);
    // The pointer shows live counters inside queues_, whose length stays fixed after Prepare.
    // Before Prepare no tag is found and the result is nullptr.
    return t < 0 ? nullptr : &queues_[static_cast<std::size_t>(t)].stats;
}

}  // namespace MetroSandbox
