/*
 * Runs the life of one full-screen ad show and carries network events to the derived manager.
 * BeginShow records the request and queues the ask; the derived manager then calls the network,
 * whose answers come back as handler calls that mark the show displayed, closed or failed. All
 * these steps share show_, and a cleared show_ makes late answers count as nobody's. WatchShow has
 * to run each frame, because it ends a show whose answer or close never comes. The subscriptions
 * hold references to the events they listen to, so they must be removed while the event's owner
 * still exists.
 */
#include "sdk/ads/FullScreenAdManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Time.h"
#include "platform/ads/IAdmobFullScreenAd.h"
#include "platform/ads/IMaxSdk.h"
#include "sdk/ads/AdsShared.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/SdkLog.h"
#include "sdk/core/SdkServices.h"
#include "sdk/core/Yieldra.h"

using namespace ads_detail;

float FullScreenAdManager::RetryDelay(int attempt) {
    // Clamped before the power is taken, so the wait stays bounded however long failures go on:
    // attempt 3 gives 8 s, attempt 10 counts as 6 and gives 64 s, and a negative attempt counts as
    // 0 and gives 1 s.
    return std::pow(2.0f, static_cast<float>(std::clamp(attempt, 0, 6)));
}

// ---------------------------------------------------------------- the show in progress

void FullScreenAdManager::BeginShow(int network, const platform::IAdmobFullScreenAd* admobAd,
                                    std::function<void()> completed, std::function<void()> failed) {
    // Read before the move on the next line: a moved-from std::function no longer tells whether
    // the caller supplied an action.
    const bool hasFailed = static_cast<bool>(failed);
    outcome_ = AdOutcome(std::move(completed), std::move(failed));
    show_ = Show{};
    show_.active = true;
    show_.network = network;
    show_.admobAd = admobAd;
    show_.hasFailedAction = hasFailed;
    engine::Ref<FullScreenAdManager> self(this);
    // The show may have ended before this runs, hence the checks. `asked` and its time are set
    // before the network call because AskNetworkToShow may fail at once and clear show_ through
    // EndShowFailed; setting them afterwards would write into the cleared state.
    MainThreadDispatcher::Execute([self, network] {
        FullScreenAdManager* manager = self.get();
        if (manager == nullptr || !manager->show_.active || manager->show_.asked) return;
        manager->show_.asked = true;
        manager->show_.askedAt = engine::Time::Realtime();
        manager->AskNetworkToShow(network);
    });
}

void FullScreenAdManager::WatchShow() {
    // Before the ask, askedAt is still 0 and would look like a timeout. With an ask at 100 s, a
    // show not displayed fails on the first frame past 105 s; one displayed at 102 s has until 402
    // s to report its close.
    if (!show_.active || !show_.asked || show_.closed) return;
    const double now = engine::Time::Realtime();
    if (!show_.displayed && now - show_.askedAt > kShowAnswerSeconds) {
        EndShowFailed("no answer to the show");
    } else if (show_.displayed && now - show_.displayedAt > kMaxSecondsOnScreen) {
        EndShowFailed("no close reported");
    }
}

void FullScreenAdManager::EndShowFailed(std::string_view why) {
    if (!show_.active) return;
    SdkLog::LogWarning(place_, std::string("The ad failed: ") + std::string(why) + ".");
    // Saved because the next line wipes it. show_ is cleared before OnShowFailed, which may run
    // the game's action: that action can then start a new show, and nothing after the call touches
    // the new state.
    const bool hadFailedAction = show_.hasFailedAction;
    show_ = Show{};
    if (Yieldra* sdk = Yieldra::Current()) sdk->AdShowingAtTheMoment = false;
    ReleaseOpenAdPause();
    OnShowFailed(hadFailedAction);
}

void FullScreenAdManager::MarkClosed() {
    show_.closed = true;
    show_.closedFrame = engine::Time::frameCount;
}

bool FullScreenAdManager::ClosedAndDue() const {
    // Strictly greater: a close marked in frame 500 is due from frame 501.
    return show_.active && show_.closed && engine::Time::frameCount > show_.closedFrame;
}

void FullScreenAdManager::MarkDisplayed() {
    // The first report fixes the time, so a repeated one cannot extend the limit on screen.
    if (show_.displayed) return;
    show_.displayed = true;
    show_.displayedAt = engine::Time::Realtime();
}

bool FullScreenAdManager::OurMaxShow() const {
    return show_.active && show_.network == kNetworkMax && show_.asked && !show_.closed;
}

bool FullScreenAdManager::OurAdmobShow(const platform::IAdmobFullScreenAd* ad) const {
    // The pointer is compared and never dereferenced, so an event that names an ad already
    // released is still handled correctly. `asked` need not be tested, since the ad object itself
    // identifies the show.
    return show_.active && show_.network == kNetworkAdmob && show_.admobAd == ad && !show_.closed;
}

void FullScreenAdManager::ReleaseOpenAdPause() {
    if (Yieldra* sdk = Yieldra::Current()) sdk->enableOpenAdsWhichWereTemporarilyPaused(kPauseReleaseSeconds);
}

void FullScreenAdManager::ScheduleRetry(int& attempt, std::function<void()> load) {
    // Raises the caller's own counter, so successive failures wait longer: a counter at 0 becomes
    // 1 and waits 2 s, the next failure waits 4 s.
    ++attempt;
    engine::Ref<FullScreenAdManager> self(this);
    Invoke(
        [self, load = std::move(load)] {
            // `load` may use the manager without a check of its own, as ScheduleMaxRetry's does,
            // so this test has to come first.
            if (self.get() != nullptr) load();
        },
        RetryDelay(attempt));
}

// ---------------------------------------------------------------- network events

void FullScreenAdManager::SubscribeMax(platform::IMaxSdk& max, platform::MaxFullScreenEvents& e) {
    if (subscribedMax_ == &max) return;
    subscribedMax_ = &max;
    engine::Ref<FullScreenAdManager> self(this);
    using M = FullScreenAdManager;
    auto add = [this](std::function<void()> remove) { maxUnsubscribers_.push_back(std::move(remove)); };
    add(Subscribe(e.loaded, [self](const std::string&, const platform::MaxAdInfo& info) {
        // The event's data is captured by value, because the handler may run after the network's
        // callback has returned and its reference has ended.
        OnMain(self, [info](M& m) { m.OnMaxLoaded(info); });
    }));
    add(Subscribe(e.loadFailed, [self](const std::string&, const platform::MaxErrorInfo& error) {
        OnMain(self, [error](M& m) { m.OnMaxLoadFailed(error); });
    }));
    add(Subscribe(e.displayed, [self](const std::string&, const platform::MaxAdInfo&) {
        OnMain(self, [](M& m) { m.OnMaxDisplayed(); });
    }));
    add(Subscribe(e.displayFailed, [self](const std::string&, const platform::MaxErrorInfo& error,
                                          const platform::MaxAdInfo&) {
        OnMain(self, [error](M& m) { m.OnMaxDisplayFailed(error); });
    }));
    add(Subscribe(e.receivedReward,
                  [self](const std::string&, const platform::MaxReward&, const platform::MaxAdInfo&) {
                      OnMain(self, [](M& m) { m.OnMaxReward(); });
                  }));
    add(Subscribe(e.hidden, [self](const std::string&, const platform::MaxAdInfo&) {
        OnMain(self, [](M& m) { m.OnMaxHidden(); });
    }));
    add(Subscribe(e.clicked, [self](const std::string&, const platform::MaxAdInfo& info) {
        OnMain(self, [info](M& m) { m.OnMaxClicked(info); });
    }));
    add(Subscribe(e.revenuePaid, [self](const std::string&, const platform::MaxAdInfo& info) {
        OnMain(self, [info](M& m) { m.OnMaxRevenuePaid(info); });
    }));
}

void FullScreenAdManager::SubscribeAdmobAd(platform::IAdmobFullScreenAd& ad) {
    const platform::IAdmobFullScreenAd* identity = &ad;
    engine::Ref<FullScreenAdManager> self(this);
    using M = FullScreenAdManager;
    // Kept apart from the MAX list, so that replacing an ad drops its subscriptions and leaves the
    // MAX ones in place.
    auto add = [this](std::function<void()> remove) { admobAdUnsubscribers_.push_back(std::move(remove)); };
    add(Subscribe(ad.opened,
                  [self, identity] { OnMain(self, [identity](M& m) { m.OnAdmobOpened(identity); }); }));
    add(Subscribe(ad.impression, [self] { OnMain(self, [](M& m) { m.OnAdmobImpression(); }); }));
    add(Subscribe(ad.clicked, [self] { OnMain(self, [](M& m) { m.OnAdmobClicked(); }); }));
    add(Subscribe(ad.closed,
                  [self, identity] { OnMain(self, [identity](M& m) { m.OnAdmobClosed(identity); }); }));
    add(Subscribe(ad.failedToShow, [self, identity](const platform::AdmobAdError& error) {
        OnMain(self, [identity, error](M& m) { m.OnAdmobFailedToShow(identity, error); });
    }));
    add(Subscribe(ad.paid, [self, identity](const platform::AdmobAdValue& value) {
        OnMain(self, [identity, value](M& m) { m.OnAdmobPaid(identity, value); });
    }));
}

void FullScreenAdManager::UnsubscribeAdmobAd() {
    // Each call reaches into the ad's own events, so the ad must still be alive here: unsubscribe
    // first, release the ad afterwards.
    for (auto& remove : admobAdUnsubscribers_) remove();
    admobAdUnsubscribers_.clear();
}

void FullScreenAdManager::UnsubscribeAll() {
    // The MAX subscriptions live on the service object: removed only while it is still the one installed.
    if (subscribedMax_ != nullptr && SdkServices::Get().max == subscribedMax_) {
        for (auto& remove : maxUnsubscribers_) remove();
    }
    maxUnsubscribers_.clear();
    subscribedMax_ = nullptr;
    UnsubscribeAdmobAd();
}
