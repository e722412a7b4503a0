/*
 * Runs routines through numbered slots. Start fills a slot and resumes the routine at once; each
 * wait then files an entry in a list or timer queue, and the Run functions resume the entries that
 * are still valid. While a routine or its predicate is running, a stop, a fault or a normal end
 * only sets done, and the slot is freed once control is back here. Routine code can start other
 * routines and so grow hot_ and cold_, which is why references into them must not be kept across a
 * call into it.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"

namespace engine {
namespace {

// Ids start at 1, as 0 marks a free slot. The counter is shared by all schedulers, so a handle
// kept from an earlier engine cannot match a routine in a later one that has the same slot number.
std::uint64_t NextRoutineId() {
    static std::uint64_t next = 0;
    return ++next;
}

std::string OwnerName(const Component* owner) {
    if (!owner) return "(engine)";
    return "'" + owner->gameObject().name + "'";
}

}  // namespace

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler() {
    // Frames may run destructors that call back in (StopCoroutine...): free slot by slot.
    for (std::uint32_t slot = 0; slot < cold_.size(); ++slot) Free(slot);
}

Coroutine RoutineScheduler::Start(Component* owner, Routine routine, bool isInvoke) {
    if (!routine.valid()) return {};
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        // hot_ and cold_ grow together, so one index serves both.
        slot = static_cast<std::uint32_t>(cold_.size());
        cold_.emplace_back();
        hot_.emplace_back();
    }
    const std::uint64_t id = NextRoutineId();
    Cold& c = cold_[slot];
    c.id = id;
    c.owner = owner;
    c.root = std::move(routine);
    c.isInvoke = isInvoke;
    Hot& h = hot_[slot];
    h.current = c.root.handle_;
    h.waitSeq = 0;
    h.done = false;
    h.resuming = false;
    h.used = true;
    Routine::promise_type& p = c.root.handle_.promise();
    p.scheduler = this;
    p.slot = slot;
    p.id = id;
    p.continuation = nullptr;
    if (owner) {
        c.ownerIndex = static_cast<std::uint32_t>(owner->routines_.size());
        owner->routines_.push_back(slot);
    }
    ++active_;
    // Made before the first resume, because the routine may end during it and its slot may then be
    // free or taken again. c, h and p must not be used after Resume either.
    Coroutine handle(slot, id);
    Resume(slot);
    return handle;
}

bool RoutineScheduler::IsRunning(const Coroutine& c) const {
    // The id tells apart successive users of a slot: if slot 3 held id 7 and now holds id 9, a
    // handle with (3, 7) reads as not running.
    return c.id_ != 0 && c.slot_ < cold_.size() && cold_[c.slot_].id == c.id_ && !hot_[c.slot_].done;
}

bool RoutineScheduler::HasInvokes(const Component* owner) const {
    if (!owner) return false;
    for (std::uint32_t slot : owner->routines_)
        if (cold_[slot].isInvoke && !hot_[slot].done) return true;
    return false;
}

void RoutineScheduler::Stop(const Coroutine& c, const Component* owner) {
    if (!IsRunning(c)) return;
    // A null owner skips this check and stops the routine whoever owns it.
    if (owner && cold_[c.slot_].owner != owner) return;
    if (hot_[c.slot_].resuming) {
        // Its frame (or predicate) is on the stack: freed when that returns. The owner lets go now, so it may
        // be freed meanwhile.
        hot_[c.slot_].done = true;
        DetachOwner(c.slot_);
        return;
    }
    Free(c.slot_);
}

void RoutineScheduler::StopOwned(Component* owner, bool coroutines, bool invokes) {
    if (!owner || owner->routines_.empty()) return;
    // Works on a copy, since stopping a routine reorders owner->routines_. The destructors this
    // runs may also free or reuse slots further on, so id and owner are checked again for each.
    std::vector<std::uint32_t> slots = owner->routines_;
    for (std::uint32_t slot : slots) {
        const Cold& c = cold_[slot];
        if (c.id == 0 || c.owner != owner) continue;
        if (c.isInvoke ? !invokes : !coroutines) continue;
        Stop(Coroutine(slot, c.id), owner);
    }
}

void RoutineScheduler::Resume(std::uint32_t slot) {
    std::coroutine_handle<> h;
    {
        Hot& t = hot_[slot];
        t.resuming = true;
        // current is the coroutine that made the last wait, so a nested child continues directly,
        // without passing through its parents.
        h = t.current;
    }
    h.resume();
    Hot& t = hot_[slot];  // the vectors may have grown while the routine ran
    t.resuming = false;
    // done was set by Finished, Fault or Stop during the run. The coroutine is suspended by now,
    // so its frame may be destroyed.
    if (t.done) Free(slot);
}

void RoutineScheduler::DetachOwner(std::uint32_t slot) {
    Cold& c = cold_[slot];
    Component* owner = c.owner;
    if (!owner) return;
    auto& v = owner->routines_;
    const std::uint32_t index = c.ownerIndex;
    // Removes by moving the last element into the gap. With routines_ {4, 7, 9}, detaching slot 4
    // at index 0 gives {9, 7}, and slot 9 gets ownerIndex 0.
    if (index < v.size() && v[index] == slot) {
        const std::uint32_t moved = v.back();
        v[index] = moved;
        cold_[moved].ownerIndex = index;
        v.pop_back();
    }
    c.owner = nullptr;
}

void RoutineScheduler::Free(std::uint32_t slot) {
    Cold& c = cold_[slot];
    if (c.id == 0) return;
    DetachOwner(slot);
    Routine root = std::move(c.root);
    auto pred = std::move(c.pred);
    c = Cold{};
    // Resets waitSeq to 0, a number Register does not give out, so entries still queued for this
    // slot fail Valid.
    hot_[slot] = Hot{};
    freeSlots_.push_back(slot);
    --active_;
    // `root` and `pred` die here, after the slot is consistent: their destructors may call back in.
}

void RoutineScheduler::WaitPredicate(Routine::Handle h, std::function<bool()> pred, bool resumeWhen) {
    // A routine stopped while it was running registers no wait; Resume frees it as soon as this
    // suspension returns there.
    if (Stopping(h.promise())) return;
    const Entry e = Register(h);
    Cold& c = cold_[e.slot];
    if (!pred) {
        Debug::LogWarning("Routine of " + OwnerName(c.owner) + ": empty wait predicate; resuming next frame");
        // Returns the very value RunDue compares with, so the first poll succeeds for WaitUntil
        // and WaitWhile alike.
        pred = [resumeWhen] { return resumeWhen; };
    }
    c.pred = std::make_unique<std::function<bool()>>(std::move(pred));
    c.predResumeWhen = resumeWhen;
    newPredicates_.push_back(e);
}

void RoutineScheduler::Fault(Routine::promise_type& p, const std::string& what) {
    if (p.slot >= hot_.size() || !hot_[p.slot].used) return;
    Debug::LogError("Routine of " + OwnerName(cold_[p.slot].owner) + " ended by an exception: " + what);
    // Only marked: the faulting frame is still on the stack, and Resume frees it afterwards.
    hot_[p.slot].done = true;
}

void RoutineScheduler::Finished(Routine::promise_type& p) {
    if (p.slot < hot_.size()) hot_[p.slot].done = true;
}

void RoutineScheduler::BeginFrame(double time, double realtime) {
    frameTime_ = time;
    frameRealtime_ = realtime;
    if (dueNow_.empty())
        dueNow_.swap(nextFrame_);
    else {
        // Entries are left over when RunDue has not run since the last BeginFrame; they stay ahead
        // of the newer ones.
        dueNow_.insert(dueNow_.end(), nextFrame_.begin(), nextFrame_.end());
        nextFrame_.clear();
    }
    if (!newPredicates_.empty()) {
        predicates_.insert(predicates_.end(), newPredicates_.begin(), newPredicates_.end());
        newPredicates_.clear();
    }
}

void RoutineScheduler::RunDue(double time, double realtime) {
    if (!dueNow_.empty()) {
        batch_.clear();
        batch_.swap(dueNow_);
        // Valid is tested right before each resume, because a routine earlier in the batch may
        // have stopped a later one.
        for (const Entry& e : batch_)
            if (Valid(e)) Resume(e.slot);
    }
    RunTimers(scaled_, time);
    RunTimers(realtime_, realtime);

    if (!predicates_.empty()) {
        batch_.clear();
        batch_.swap(predicates_);
        for (const Entry& e : batch_) {
            if (!Valid(e)) continue;
            std::function<bool()>* pred = cold_[e.slot].pred.get();
            bool value = false;
            bool threw = false;
            std::string what;
            hot_[e.slot].resuming = true;  // a stop from inside the predicate waits until it returns
            try {
                value = (*pred)();
            } catch (const std::exception& ex) {
                threw = true;
                what = ex.what();
            } catch (...) {
                threw = true;
            }
            hot_[e.slot].resuming = false;
            if (hot_[e.slot].done) {  // the predicate stopped its own routine
                Free(e.slot);
                continue;
            }
            if (threw) {
                Debug::LogError("Routine of " + OwnerName(cold_[e.slot].owner) +
                                ": wait predicate threw, routine ended" + (what.empty() ? "" : ": " + what));
                Free(e.slot);
                continue;
            }
            if (value == cold_[e.slot].predResumeWhen) {
                // The resumed routine may store a new predicate in this slot, so the old one is
                // moved out first.
                auto keep = std::move(cold_[e.slot].pred);  // alive until the routine has moved on
                Resume(e.slot);
            } else {
                // The entry keeps its wait number, as no new wait was registered, and so stays
                // valid for the next poll.
                predicates_.push_back(e);
            }
        }
    }
    batch_.clear();
}

void RoutineScheduler::RunTimers(TimerQueue& queue, double now) {
    // Skipping an empty queue leaves its cursor behind; the next TakeDue with timers catches up.
    if (queue.size() == 0) return;
    queue.TakeDue(now, [this](const Timer& timer) {
        if (Valid(timer.entry)) Resume(timer.entry.slot);
        return true;  // resumed, or a stopped routine's entry: dropped either way
    });
}

void RoutineScheduler::RunFixed() {
    if (fixed_.empty()) return;
    batch_.clear();
    // fixed_ is empty after the swap, so a routine that waits for a fixed step again is queued for
    // the next one and not resumed twice in this loop.
    batch_.swap(fixed_);
    for (const Entry& e : batch_)
        if (Valid(e)) Resume(e.slot);
    batch_.clear();
}

void RoutineScheduler::RunEndOfFrame() {
    if (endOfFrame_.empty()) return;
    batch_.clear();
    batch_.swap(endOfFrame_);
    for (const Entry& e : batch_)
        if (Valid(e)) Resume(e.slot);
    batch_.clear();
}

// ---- TimerQueue ----

template <class F>
void RoutineScheduler::TimerQueue::TakeDue(double now, F&& take) {
    // The larger of the two keeps the cursor from moving back if now is behind it.
    const std::uint64_t target = std::max(BucketOf(now), cursor_);
    const std::uint64_t first = cursor_;
    // From 512 buckets on, the walk below would meet the same bucket twice: with first 100 and
    // target 612, 612 & 511 is 100 again.
    if (target - first >= kBuckets) {
        // A jump past the whole horizon: take everything out and sort it again.
        std::vector<Timer> all;
        all.reserve(count_);
        for (auto& bucket : buckets_) {
            all.insert(all.end(), bucket.begin(), bucket.end());
            bucket.clear();
        }
        while (!overflow_.empty()) {
            all.push_back(overflow_.top());
            overflow_.pop();
        }
        // Insert counts each timer it puts back, and those set by resumed routines, so counting
        // restarts at zero.
        count_ = 0;
        cursor_ = target;
        for (const Timer& t : all) {
            if (t.due <= now && take(t)) continue;
            Insert(t);
        }
        return;
    }
    cursor_ = target;  // timers inserted from here on land at or after the current bucket
    for (std::uint64_t b = first; b <= target; ++b) {
        auto& bucket = buckets_[b & (kBuckets - 1)];
        if (bucket.empty()) continue;
        scratch_.clear();
        // Emptied before the loop, because Insert may push into this same bucket.
        scratch_.swap(bucket);
        count_ -= scratch_.size();
        for (const Timer& t : scratch_) {
            // The last bucket can hold timers not yet due: at now = 1.0 the target is 128, and a
            // timer due at 1.005 is in bucket 128 too, so it goes back.
            if (t.due <= now && take(t)) continue;
            Insert(t);
        }
    }
    scratch_.clear();
    // Moves in the long waits now within the horizon, earliest first. With the cursor at 256, one
    // due at 5.5 s has bucket 704, below 768, and leaves the heap.
    while (!overflow_.empty() && BucketOf(overflow_.top().due) < cursor_ + kBuckets) {
        const Timer t = overflow_.top();
        overflow_.pop();
        --count_;
        Insert(t);
    }
}

}  // namespace engine
