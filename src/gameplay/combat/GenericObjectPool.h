#pragma once
// GenericObjectPool: tagged first-in first-out pools of inactive copies of a template (bullets, impact
// effects), so that nothing is created or destroyed per shot once the pools are warm. One per game:
// `Instance` is set on creation; a second pool destroys its own object while a live one exists (on a mobile
// platform the pool survives scene loads, with its queues). Main thread only.
//
// The scene sets `pools`: per tag a template, how many copies are made at start (`size`) and how many may
// ever exist (`capacity`, at least `size`; 0 takes the default, kDefaultCapacity). Every copy is parented
// under the pool's transform from creation on and carries a PoolMember mark naming its tag.
//
//   SpawnFromPool(tag, position, rotation)  the oldest idle copy of `tag`, placed, activated and reset
//       (OnObjectSpawn of its IPooledObject). With no idle copy a new one is made while the tag is below its
//       capacity; at capacity the copy handed out longest ago is taken back and handed out again (a bullet
//       still in flight vanishes rather than the pool growing without bound). An unknown tag logs
//       "Pool with tag <tag> doesn't exist." and gives nullptr.
//   ReturnToPool(tag, object)  deactivates the object, re-parents it under the pool and queues it under
//       `tag`. A tag with no queue is checked first: a copy of this pool goes back to its own tag and one
//       that is not is only switched off, each with a warning. Returning an object that already waits in
//       its queue changes nothing.
//   ReturnToPoolAfter(tag, object, seconds)  the same after `seconds` of game time, kept by the pool itself
//       (it outlives whoever asked, and needs no routine per call).
//   ExpandPool(tag, n)  n more idle copies of a known tag (the capacity grows with them when needed).
//
// The queues are rings of a fixed size (the capacity), so handing out and taking back allocate nothing.
// Stats() gives per tag the copies made, in use, and the high-water mark of copies in use at once.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

namespace MetroSandbox {

class PoolMember;

class GenericObjectPool : public engine::Component {
public:
    static constexpr int kDefaultCapacity = 256;

    // One pool definition (scene data). Tags are unique within `pools`; a later duplicate is ignored with a
    // warning.
    struct Pool {
        std::string tag;
        engine::Prefab prefab;
        int size = 0;      // copies made at start
        int capacity = 0;  // most copies that may exist; 0: kDefaultCapacity (never below size)
    };

    // What the report and tests read about one tag.
    struct TagStats {
        std::string tag;
        int size = 0;  // copies made up front (with ExpandPool)
        int capacity = 0;
        int created = 0;     // copies that exist
        int idle = 0;        // waiting in the queue
        int inUse = 0;       // handed out and not returned
        int highWater = 0;   // most in use at once
        long spawns = 0;     // hand-outs
        long grown = 0;      // copies made on demand (queue empty, below capacity)
        long reclaimed = 0;  // hand-outs that took back a copy still in use (at capacity)
    };

    static engine::Ref<GenericObjectPool> Instance;

    std::vector<Pool> pools;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    engine::GameObject* SpawnFromPool(std::string_view tag, const engine::Vector3& position,
                                      const engine::Quaternion& rotation);
    void ReturnToPool(std::string_view tag, engine::GameObject* objectToReturn);
    void ReturnToPoolAfter(std::string_view tag, engine::GameObject* objectToReturn, float seconds);
    void ExpandPool(std::string_view tag, int additionalSize);

    // Whether the tag has a queue (after start-up).
    bool HasTag(std::string_view tag) const;
    std::vector<TagStats> Stats() const;
    const TagStats* StatsOf(std::string_view tag) const;
    // Builds the queues now if start-up has not run yet (a spawn before the pool's first frame does it).
    void Prepare();

    // The live pool, or nullptr (a pool whose object was destroyed counts as absent).
    static GenericObjectPool* Get() { return Instance.get(); }

private:
    // The idle copies of one tag: a ring of fixed size, oldest first. Copies are held through their
    // PoolMember mark (it reads null once the copy is destroyed), so handing one out needs no search.
    struct TagQueue {
        std::size_t pool = 0;  // index into `pools`
        std::vector<engine::Ref<PoolMember>> ring;
        std::size_t head = 0;
        std::size_t count = 0;
        std::vector<engine::Ref<PoolMember>> members;  // every copy made, for take-backs and stats
        TagStats stats;
    };
    struct PendingReturn {
        engine::Ref<PoolMember> member;
        std::uint64_t serial = 0;  // the hand-out the request was made for
        double dueAt = 0.0;        // game seconds
    };

    int TagIndex(std::string_view tag) const;
    PoolMember* MakeCopy(int tagIndex);
    void Push(int tagIndex, PoolMember& member);
    PoolMember* Pop(int tagIndex);
    PoolMember* Reclaim(int tagIndex);
    void Queue(int tagIndex, engine::GameObject& object, PoolMember* member);
    void Grow(TagQueue& queue, int newCapacity);
    void CountMembers(TagQueue& queue);

    // poolDictionary: idle copies per tag.
    std::map<std::string, int, std::less<>> poolDictionary;
    std::vector<TagQueue> queues_;
    std::vector<PendingReturn> pending_;
    std::uint64_t serial_ = 0;
    bool prepared_ = false;
};

}  // namespace MetroSandbox
