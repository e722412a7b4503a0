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
    for (std::uint32_t slot = 0; slot < tasks_.size(); ++slot) Free(slot);
}

Coroutine RoutineScheduler::Start(Component* owner, Routine routine, bool isInvoke) {
    if (!routine.valid()) return {};
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(tasks_.size());
        tasks_.emplace_back();
    }
    const std::uint64_t id = NextRoutineId();
    Task& t = tasks_[slot];
    t.id = id;
    t.owner = owner;
    t.root = std::move(routine);
    t.current = t.root.handle_;
    t.isInvoke = isInvoke;
    t.done = false;
    t.resuming = false;
    Routine::promise_type& p = t.root.handle_.promise();
    p.scheduler = this;
    p.slot = slot;
    p.id = id;
    p.continuation = nullptr;
    if (owner) owner->routines_.push_back(slot);
    ++active_;
    Coroutine handle(slot, id);
    Resume(slot);
    return handle;
}

bool RoutineScheduler::IsRunning(const Coroutine& c) const {
    return c.id_ != 0 && c.slot_ < tasks_.size() && tasks_[c.slot_].id == c.id_ && !tasks_[c.slot_].done;
}

bool RoutineScheduler::HasInvokes(const Component* owner) const {
    if (!owner) return false;
    for (std::uint32_t slot : owner->routines_)
        if (tasks_[slot].isInvoke && !tasks_[slot].done) return true;
    return false;
}

void RoutineScheduler::Stop(const Coroutine& c, const Component* owner) {
    if (!IsRunning(c)) return;
    Task& t = tasks_[c.slot_];
    if (owner && t.owner != owner) return;
    if (t.resuming) {
        t.done = true;  // freed when its resume returns
        return;
    }
    Free(c.slot_);
}

void RoutineScheduler::StopOwned(Component* owner, bool coroutines, bool invokes) {
    if (!owner || owner->routines_.empty()) return;
    std::vector<std::uint32_t> slots = owner->routines_;
    for (std::uint32_t slot : slots) {
        Task& t = tasks_[slot];
        if (t.id == 0 || t.owner != owner) continue;
        if (t.isInvoke ? !invokes : !coroutines) continue;
        Stop(Coroutine(slot, t.id), owner);
    }
}

void RoutineScheduler::Resume(std::uint32_t slot) {
    std::coroutine_handle<> h;
    {
        Task& t = tasks_[slot];
        t.resuming = true;
        h = t.current;
    }
    h.resume();
    Task& t = tasks_[slot];  // the vector may have grown while the routine ran
    t.resuming = false;
    if (t.done) Free(slot);
}

void RoutineScheduler::Free(std::uint32_t slot) {
    Task& t = tasks_[slot];
    if (t.id == 0) return;
    if (Component* owner = t.owner) {
        auto& v = owner->routines_;
        auto it = std::find(v.begin(), v.end(), slot);
        if (it != v.end()) {
            *it = v.back();
            v.pop_back();
        }
    }
    Routine root = std::move(t.root);
    auto pred = std::move(t.pred);
    t = Task{};
    freeSlots_.push_back(slot);
    --active_;
    // `root` and `pred` die here, after the slot is consistent: their destructors may call back in.
}

RoutineScheduler::Entry RoutineScheduler::Register(Routine::Handle h) {
    Routine::promise_type& p = h.promise();
    Task& t = tasks_[p.slot];
    t.current = h;
    if (++nextSeq_ == 0) ++nextSeq_;  // 0 marks a free slot's wait
    t.waitSeq = nextSeq_;
    t.waitFrame = Time::frameCount;
    return Entry{p.slot, t.waitSeq};
}

bool RoutineScheduler::Valid(const Entry& e) const {
    const Task& t = tasks_[e.slot];
    return t.waitSeq == e.seq && t.id != 0 && !t.done;
}

bool RoutineScheduler::Stopping(const Routine::promise_type& p) const {
    return p.slot >= tasks_.size() || tasks_[p.slot].id != p.id || tasks_[p.slot].done;
}

void RoutineScheduler::WaitNextFrame(Routine::Handle h) {
    if (Stopping(h.promise())) return;
    nextFrame_.push_back(Register(h));
}

void RoutineScheduler::WaitScaled(Routine::Handle h, double seconds) {
    if (Stopping(h.promise())) return;
    scaled_.Insert(Timer{Time::time + std::max(0.0, seconds), Register(h)});
}

void RoutineScheduler::WaitRealtime(Routine::Handle h, double seconds) {
    if (Stopping(h.promise())) return;
    realtime_.Insert(Timer{Time::realtimeSinceStartup + std::max(0.0, seconds), Register(h)});
}

void RoutineScheduler::WaitFixed(Routine::Handle h) {
    if (Stopping(h.promise())) return;
    fixed_.push_back(Register(h));
}

void RoutineScheduler::WaitEndOfFrame(Routine::Handle h) {
    if (Stopping(h.promise())) return;
    endOfFrame_.push_back(Register(h));
}

void RoutineScheduler::WaitPredicate(Routine::Handle h, std::function<bool()> pred, bool resumeWhen) {
    if (Stopping(h.promise())) return;
    Entry e = Register(h);
    Task& t = tasks_[e.slot];
    if (!pred) {
        Debug::LogWarning("Routine of " + OwnerName(t.owner) + ": empty wait predicate; resuming next frame");
        pred = [resumeWhen] { return resumeWhen; };
    }
    t.pred = std::make_unique<std::function<bool()>>(std::move(pred));
    t.predResumeWhen = resumeWhen;
    predicates_.push_back(e);
}

void RoutineScheduler::Fault(Routine::promise_type& p, const std::string& what) {
    if (p.slot >= tasks_.size() || tasks_[p.slot].id != p.id) return;
    Task& t = tasks_[p.slot];
    Debug::LogError("Routine of " + OwnerName(t.owner) + " ended by an exception: " + what);
    t.done = true;
}

void RoutineScheduler::Finished(Routine::promise_type& p) {
    if (p.slot >= tasks_.size() || tasks_[p.slot].id != p.id) return;
    tasks_[p.slot].done = true;
}

void RoutineScheduler::RunDue(long frame, double time, double realtime) {
    batch_.clear();
    batch_.swap(nextFrame_);
    for (const Entry& e : batch_) {
        if (!Valid(e)) continue;
        if (tasks_[e.slot].waitFrame >= frame) {
            nextFrame_.push_back(e);
            continue;
        }
        Resume(e.slot);
    }
    RunTimers(scaled_, time, frame);
    RunTimers(realtime_, realtime, frame);

    batch_.clear();
    batch_.swap(predicates_);
    for (const Entry& e : batch_) {
        if (!Valid(e)) continue;
        if (tasks_[e.slot].waitFrame >= frame) {
            predicates_.push_back(e);
            continue;
        }
        std::function<bool()>* pred = tasks_[e.slot].pred.get();
        bool value = false;
        const char* failure = nullptr;
        std::string what;
        try {
            value = (*pred)();
        } catch (const std::exception& ex) {
            failure = "threw";
            what = ex.what();
        } catch (...) {
            failure = "threw";
        }
        if (!Valid(e)) continue;  // the predicate stopped its own routine
        if (failure) {
            Debug::LogError("Routine of " + OwnerName(tasks_[e.slot].owner) +
                            ": wait predicate threw, routine ended" + (what.empty() ? "" : ": " + what));
            Free(e.slot);
            continue;
        }
        Task& t = tasks_[e.slot];
        if (value == t.predResumeWhen) {
            auto keep = std::move(t.pred);  // alive until the routine has moved on
            Resume(e.slot);
        } else {
            predicates_.push_back(e);
        }
    }
    batch_.clear();
}

void RoutineScheduler::RunTimers(TimerQueue& queue, double now, long frame) {
    if (queue.size() == 0) return;
    queue.TakeDue(now, [&](const Timer& timer) {
        if (!Valid(timer.entry)) return true;  // stopped routine: drop the entry
        if (tasks_[timer.entry.slot].waitFrame >= frame) return false;  // never in the frame the wait began
        Resume(timer.entry.slot);
        return true;
    });
}

void RoutineScheduler::RunFixed() {
    if (fixed_.empty()) return;
    batch_.clear();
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

std::int64_t RoutineScheduler::TimerQueue::BucketOf(double due) const {
    return static_cast<std::int64_t>(std::floor(due / kBucketSeconds));
}

void RoutineScheduler::TimerQueue::Insert(const Timer& timer) {
    ++count_;
    std::int64_t b = std::max(BucketOf(timer.due), cursor_);
    if (b >= cursor_ + kBuckets) {
        overflow_.push(timer);
        return;
    }
    buckets_[b % kBuckets].push_back(timer);
}

template <class F>
void RoutineScheduler::TimerQueue::TakeDue(double now, F&& take) {
    const std::int64_t target = std::max(BucketOf(now), cursor_);
    std::int64_t first = cursor_;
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
        count_ = 0;
        cursor_ = target;
        for (const Timer& t : all) {
            if (t.due <= now && take(t)) continue;
            Insert(t);
        }
        return;
    }
    cursor_ = target;  // timers inserted from here on land at or after the current bucket
    for (std::int64_t b = first; b <= target; ++b) {
        auto& bucket = buckets_[b % kBuckets];
        if (bucket.empty()) continue;
        scratch_.clear();
        scratch_.swap(bucket);
        count_ -= scratch_.size();
        for (const Timer& t : scratch_) {
            if (t.due <= now && take(t)) continue;
            Insert(t);
        }
    }
    scratch_.clear();
    while (!overflow_.empty() && BucketOf(overflow_.top().due) < cursor_ + kBuckets) {
        Timer t = overflow_.top();
        overflow_.pop();
        --count_;
        Insert(t);
    }
}

}  // namespace engine
