// A thousand full-screen ad requests whose network answers come from a worker thread in random orders:
// reward before or after the close, payment before or after, events repeated or missing, displays that
// fail, shows never answered. Every request's caller hears exactly one outcome, on the main thread, and
// never a second one later; ThreadSanitizer watches the crossings (label "threads").

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "sdk/ads/FullScreenWorld.h"

namespace adstest {
namespace {

using platform::AdmobFullScreenFormat;

// Runs jobs on one worker thread, in order.
class Worker {
public:
    Worker() : thread_([this] { Run(); }) {}
    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    void Post(std::function<void()> job) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_all();
    }
    // Waits until every posted job has run.
    void Drain() {
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
    }

private:
    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (jobs_.empty() && stop_) return;
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            busy_ = true;
            lock.unlock();
            job();
            lock.lock();
            busy_ = false;
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
};

enum class Kind { MaxRewarded, AdmobRewarded, MaxInterstitial };
enum class Event { Displayed, Paid, Reward, Clicked, Closed, DisplayFailed };

// A random event script: each event present zero, one or two times, shuffled; a terminal event (close or
// display failure) is usually there, sometimes twice, sometimes missing.
std::vector<Event> Script(std::mt19937& rng) {
    std::vector<Event> events;
    std::uniform_int_distribution<int> copies(0, 2);
    for (Event e : {Event::Displayed, Event::Paid, Event::Reward, Event::Clicked}) {
        for (int n = copies(rng); n > 0; --n) events.push_back(e);
    }
    std::uniform_int_distribution<int> ending(0, 9);
    const int end = ending(rng);
    if (end < 6) {
        events.push_back(Event::Closed);
        if (end == 0) events.push_back(Event::Closed);
    } else if (end < 9) {
        events.push_back(Event::DisplayFailed);
    }  // else: no terminal event at all
    std::shuffle(events.begin(), events.end(), rng);
    return events;
}

TEST(FullScreenStress, EveryRequestHearsExactlyOneOutcomeOnTheMainThread) {
    FullScreenWorld w;
    Worker worker;
    std::mt19937 rng(20260101);
    const std::thread::id mainThread = std::this_thread::get_id();
    constexpr int kRequests = 1000;

    struct Heard {
        int completed = 0;
        int failed = 0;
        bool offMain = false;
    };
    std::vector<Heard> heard(kRequests);
    int shows = 0;

    for (int i = 0; i < kRequests; ++i) {
        const Kind kind = static_cast<Kind>(std::uniform_int_distribution<int>(0, 2)(rng));
        const bool ready = std::uniform_int_distribution<int>(0, 9)(rng) != 0;
        std::shared_ptr<FakeAdmobAd> ad;
        if (kind == Kind::AdmobRewarded) {
            if (ready) {
                w.rewarded->loadRewardedVideoAds();
                ad = w.AdmobLoaded(AdmobFullScreenFormat::Rewarded);
            }
        } else {
            const MaxFullScreenFormat format =
                kind == Kind::MaxRewarded ? MaxFullScreenFormat::Rewarded : MaxFullScreenFormat::Interstitial;
            w.max.SetReady(format, kind == Kind::MaxRewarded ? "max-rv" : "max-inter", ready);
        }
        w.sdk->lastAdShownTime = Yieldra::UtcNowSeconds() - 100.0;

        Heard& h = heard[static_cast<std::size_t>(i)];
        auto completed = [&h, mainThread] {
            ++h.completed;
            if (std::this_thread::get_id() != mainThread) h.offMain = true;
        };
        auto failed = [&h, mainThread] {
            ++h.failed;
            if (std::this_thread::get_id() != mainThread) h.offMain = true;
        };
        const std::size_t maxShowsBefore = w.max.Count("ShowAd");
        std::vector<int> admobShowsBefore;
        for (const auto& loaded : w.admob.ads) admobShowsBefore.push_back(loaded->shows);
        if (kind == Kind::MaxInterstitial) {
            w.sdk->ShowInterestitialFor(Placeholders::GamePlay, "Stress", completed, failed);
        } else {
            w.sdk->showRewardedVideoAds(
                kind == Kind::AdmobRewarded ? Placeholders::Revive : Placeholders::GamePlay, "Stress",
                completed, failed);
        }
        w.world.Step(2);  // the show is asked on the main thread through the dispatcher
        if (kind == Kind::AdmobRewarded) {
            // The ad asked to show is whichever one the manager holds (an earlier reload may have loaded it).
            ad = nullptr;
            for (std::size_t a = 0; a < admobShowsBefore.size(); ++a) {
                if (w.admob.ads[a]->shows > admobShowsBefore[a]) ad = w.admob.ads[a];
            }
        }
        const bool asked =
            kind == Kind::AdmobRewarded ? ad != nullptr : w.max.Count("ShowAd") > maxShowsBefore;
        if (asked) {
            ++shows;
            const std::vector<Event> script = Script(rng);
            FakeMaxSdk* max = &w.max;
            worker.Post([script, kind, ad, max] {
                const bool rewardedMax = kind == Kind::MaxRewarded;
                const std::string unit = rewardedMax ? "max-rv" : "max-inter";
                platform::MaxFullScreenEvents& e = rewardedMax ? max->rewarded : max->interstitial;
                const platform::MaxAdInfo info = FakeMaxSdk::Info(unit);
                for (Event event : script) {
                    if (kind == Kind::AdmobRewarded) {
                        switch (event) {
                            case Event::Displayed:
                                ad->opened.Invoke();
                                break;
                            case Event::Paid:
                                ad->paid.Invoke(platform::AdmobAdValue{1500, "USD"});
                                break;
                            case Event::Reward:
                                ad->EarnReward();
                                break;
                            case Event::Clicked:
                                ad->clicked.Invoke();
                                break;
                            case Event::Closed:
                                ad->closed.Invoke();
                                break;
                            case Event::DisplayFailed:
                                ad->failedToShow.Invoke(platform::AdmobAdError{3, "Internal error."});
                                break;
                        }
                        continue;
                    }
                    switch (event) {
                        case Event::Displayed:
                            e.displayed.Invoke(unit, info);
                            break;
                        case Event::Paid:
                            e.revenuePaid.Invoke(unit, info);
                            break;
                        case Event::Reward:
                            if (rewardedMax) e.receivedReward.Invoke(unit, platform::MaxReward{}, info);
                            break;
                        case Event::Clicked:
                            e.clicked.Invoke(unit, info);
                            break;
                        case Event::Closed:
                            e.hidden.Invoke(unit, info);
                            break;
                        case Event::DisplayFailed:
                            e.displayFailed.Invoke(
                                unit, platform::MaxErrorInfo{-23, "Failed to display ad", ""}, info);
                            break;
                    }
                }
            });
            // Frames run while the worker raises the events; a show left without its end is given up by the
            // manager after its bounds (seconds of real time: the frames grow to get there).
            for (int frame = 0; frame < 400 && h.completed + h.failed == 0; ++frame) w.world.Step();
            w.world.SetFrameTime(1.0);
            for (int frame = 0; frame < 400 && h.completed + h.failed == 0; ++frame) w.world.Step();
            w.world.SetFrameTime(1.0 / 60.0);
        }
        // Every event of this show is in, and the frames after it have run: nothing more may come for it.
        worker.Drain();
        w.world.Step(3);
        ASSERT_EQ(h.completed + h.failed, 1) << "request " << i << (asked ? " (shown)" : " (refused)");
        ASSERT_FALSE(h.offMain) << "request " << i;
        ASSERT_FALSE(w.rewarded->IsShowing() || w.inters->IsShowing()) << "request " << i;
    }
    // Nothing arrives late for any of them.
    w.world.StepSeconds(10.0);
    for (int i = 0; i < kRequests; ++i) {
        const Heard& h = heard[static_cast<std::size_t>(i)];
        EXPECT_EQ(h.completed + h.failed, 1) << "request " << i;
    }
    EXPECT_GT(shows, kRequests / 2);
}

}  // namespace
}  // namespace adstest
