/*
 * Plays the MAX SDK from a script: calls are logged, and answers come back as tasks on the
 * runtime's worker thread. Full-screen units go from loading to ready in units_ and, once shown,
 * are handed to the presenter, which drives their events through emitters. Banners and medium
 * rectangles share one set of helpers over two maps, and each view carries a generation number so
 * that late tasks can tell whether it still exists. mutex_ guards this state and is released
 * before events are raised, because a listener may call straight back into the SDK and the mutex
 * is not recursive.
 */
#include "platform/ads/MaxSdkSimulation.h"

#include <algorithm>

namespace platform {
namespace {
// The format text put into MaxAdInfo; log entries use ToString(format) instead. A value outside
// the enum falls back to the interstitial code, as IMaxSdk::events() falls back to the
// interstitial events.
const char* FormatCode(MaxFullScreenFormat format) {
    switch (format) {
        case MaxFullScreenFormat::Interstitial:
            return "INTER";
        case MaxFullScreenFormat::Rewarded:
            return "REWARDED";
        case MaxFullScreenFormat::AppOpen:
            return "APPOPEN";
    }
    return "INTER";
}
// MAX's error codes for these cases.
constexpr int kNoFill = 204;
constexpr int kNoNetwork = -1009;
constexpr int kNotReady = -24;
constexpr int kDisplayFailed = -4205;
}  // namespace

MaxSdkSimulation::MaxSdkSimulation(ServiceRuntime& runtime, FullScreenPresenter& presenter,
                                   const Scenario::Max& script, std::string sdkKey)
    : runtime_(runtime), presenter_(presenter), script_(script), sdkKey_(std::move(sdkKey)) {}

// Tasks are cancelled first since they capture this, including those the presenter posted with
// this object as owner. The board entries go next because their click callbacks capture this too,
// so a board that was set has to outlive this object or be cleared with SetBannerBoard(nullptr).
MaxSdkSimulation::~MaxSdkSimulation() {
    runtime_.CancelOwner(this);
    std::lock_guard<std::mutex> lock(mutex_);
    if (board_ == nullptr) return;
    for (const auto& [id, unit] : banners_) board_->Remove(unit.boardId);
    for (const auto& [id, unit] : mrecs_) board_->Remove(unit.boardId);
}

// Views are put on the board only while being created, so one created before this call is not
// added later.
void MaxSdkSimulation::SetBannerBoard(BannerBoard* board) {
    std::lock_guard<std::mutex> lock(mutex_);
    board_ = board;
}

// Callers hold mutex_. A view needs both flags, so showing it before its load has finished puts it
// on screen when the load succeeds. Id 0 stands for a view without a board entry.
void MaxSdkSimulation::UpdateBoard(const BannerUnit& unit) const {
    if (board_ != nullptr && unit.boardId != 0)
        board_->SetOnScreen(unit.boardId, unit.loaded && unit.visible);
}

MaxAdInfo MaxSdkSimulation::Info(const std::string& format, const std::string& adUnitId) const {
    const MaxUnitScript& unit = script_.Unit(adUnitId);
    return MaxAdInfo{adUnitId, format, unit.network, unit.revenue};
}

void MaxSdkSimulation::SetHasUserConsent(bool hasUserConsent) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        hasUserConsent_ = hasUserConsent;
    }
    Log("setHasUserConsent", Args{{"value", hasUserConsent}});
}

void MaxSdkSimulation::SetDoNotSell(bool doNotSell) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        doNotSell_ = doNotSell;
    }
    Log("setDoNotSell", Args{{"value", doNotSell}});
}

void MaxSdkSimulation::InitializeSdk() {
    bool first;
    bool consent, doNotSell;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        first = !initializeCalled_;
        initializeCalled_ = true;
        consent = hasUserConsent_;
        doNotSell = doNotSell_;
    }
    Log("initializeSdk",
        Args{{"sdkKey", ServiceLog::Mask(sdkKey_)}, {"hasUserConsent", consent}, {"doNotSell", doNotSell}});
    // A repeated call is logged but posts no second answer, which keeps sdkInitialized to one
    // event.
    if (!first) return;
    bool ok = script_.initOk;
    runtime_.Post(this, script_.initDelay, CallbackThread::Worker, [this, ok] {
        MaxSdkConfiguration configuration;
        configuration.isSuccessfullyInitialized = ok;
        Log("onSdkInitialized",
            Args{{"isSuccessfullyInitialized", ok}, {"countryCode", configuration.countryCode}});
        sdkInitialized.Invoke(configuration);
    });
}

void MaxSdkSimulation::ShowMediationDebugger() {
    Log("showMediationDebugger", Args::object());
}

void MaxSdkSimulation::SetCreativeDebuggerEnabled(bool enabled) {
    Log("setCreativeDebuggerEnabled", Args{{"value", enabled}});
}

void MaxSdkSimulation::LoadAd(MaxFullScreenFormat format, const std::string& adUnitId) {
    Log("loadAd", Args{{"format", ToString(format)}, {"adUnitId", adUnitId}});
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto& unit = units_[{format, adUnitId}];
        // A load in progress or an ad still waiting to be shown turns this call into a logged
        // no-op: no second answer follows.
        if (unit.loading || unit.ready) return;
        unit.loading = true;
    }
    const MaxUnitScript& script = script_.Unit(adUnitId);
    // Reachability is sampled at the call, so a connection lost or regained during loadDelay does
    // not change the outcome. Without a network the error is kNoNetwork even if the script says
    // fill.
    bool reachable = runtime_.app().reachable();
    bool filled = reachable && script.fill;
    MaxErrorInfo error = reachable ? MaxErrorInfo{kNoFill, script.loadError, script.loadError}
                                   : MaxErrorInfo{kNoNetwork, "No network", "The network is unreachable."};
    runtime_.Post(this, script.loadDelay, CallbackThread::Worker, [this, format, adUnitId, filled, error] {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto& unit = units_[{format, adUnitId}];
            // Updated before the event is raised, so a loaded listener can call ShowAd at once and
            // a loadFailed listener can call LoadAd again.
            unit.loading = false;
            unit.ready = filled;
        }
        Args a{{"format", ToString(format)}, {"adUnitId", adUnitId}};
        if (filled) {
            MaxAdInfo info = Info(FormatCode(format), adUnitId);
            a["networkName"] = info.networkName;
            a["revenue"] = info.revenue;
            Log("onAdLoaded", a);
            events(format).loaded.Invoke(adUnitId, info);
        } else {
            a["code"] = error.code;
            a["message"] = error.message;
            Log("onAdLoadFailed", a);
            events(format).loadFailed.Invoke(adUnitId, error);
        }
    });
}

bool MaxSdkSimulation::IsAdReady(MaxFullScreenFormat format, const std::string& adUnitId) const {
    bool ready = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Uses find() rather than [], so that asking about an unknown unit does not add it.
        auto it = units_.find({format, adUnitId});
        ready = it != units_.end() && it->second.ready;
    }
    Log("isAdReady", Args{{"format", ToString(format)}, {"adUnitId", adUnitId}, {"answer", ready}});
    return ready;
}

void MaxSdkSimulation::ShowAd(MaxFullScreenFormat format, const std::string& adUnitId) {
    Log("showAd", Args{{"format", ToString(format)}, {"adUnitId", adUnitId}});
    bool ready;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto& unit = units_[{format, adUnitId}];
        // The ad is taken under the lock, so of two competing calls just one shows it. It is spent
        // even if the presenter then refuses; another LoadAd is needed.
        ready = unit.ready;
        unit.ready = false;
    }
    MaxAdInfo info = Info(FormatCode(format), adUnitId);
    Args base{{"format", ToString(format)}, {"adUnitId", adUnitId}};
    // Builds a callback that logs base plus extra and then raises the event. It captures by value
    // because it runs after ShowAd has returned.
    auto emit = [this, base](const char* call, Args extra, std::function<void()> raise) {
        return [this, base, call, extra, raise] {
            Args a = base;
            for (auto it = extra.begin(); it != extra.end(); ++it) a[it.key()] = it.value();
            Log(call, a);
            raise();
        };
    };
    auto displayFailed = [this, emit, format, adUnitId, info](int code, const std::string& message) {
        MaxErrorInfo error{code, message, message};
        emit("onAdDisplayFailed", Args{{"code", code}, {"message", message}},
             [this, format, adUnitId, error, info] {
                 events(format).displayFailed.Invoke(adUnitId, error, info);
             })();
    };
    if (!ready) {
        // Posted, so that the failure arrives on the worker thread and not inside ShowAd; the
        // presenter is not involved and the game keeps its focus.
        runtime_.Post(this, 0.0, CallbackThread::Worker,
                      [displayFailed] { displayFailed(kNotReady, "The ad is not ready to be shown."); });
        return;
    }
    const MaxUnitScript& unit = script_.Unit(adUnitId);
    FullScreenScript script;
    script.showOk = unit.showOk;
    script.showError = unit.showError;
    script.duration = unit.duration;
    script.reward = unit.reward;
    script.paidBeforeClose = unit.paidBeforeClose;
    script.click = unit.click;

    FullScreenEmitters e;
    e.opened = emit("onAdDisplayed", Args::object(),
                    [this, format, adUnitId, info] { events(format).displayed.Invoke(adUnitId, info); });
    e.paid = emit("onAdRevenuePaid", Args{{"revenue", info.revenue}, {"networkName", info.networkName}},
                  [this, format, adUnitId, info] { events(format).revenuePaid.Invoke(adUnitId, info); });
    e.clicked = emit("onAdClicked", Args::object(),
                     [this, format, adUnitId, info] { events(format).clicked.Invoke(adUnitId, info); });
    // Left empty for the other formats, which is how the presenter knows there is no reward to
    // give, whatever script.reward says.
    if (format == MaxFullScreenFormat::Rewarded) {
        MaxReward reward;
        e.rewarded =
            emit("onAdReceivedReward", Args{{"label", reward.label}, {"amount", reward.amount}},
                 [this, adUnitId, reward, info] { rewarded.receivedReward.Invoke(adUnitId, reward, info); });
    }
    e.closed = emit("onAdHidden", Args::object(),
                    [this, format, adUnitId, info] { events(format).hidden.Invoke(adUnitId, info); });
    // Covers both a scripted show failure and another ad being on screen; the code is the same and
    // just the message differs.
    e.failedToShow = [displayFailed](const std::string& message) { displayFailed(kDisplayFailed, message); };
    OnScreenAd onScreen;
    onScreen.network = "max";
    onScreen.format = ToString(format);
    onScreen.adUnitId = adUnitId;
    presenter_.Present(this, onScreen, script, CallbackThread::Worker, std::move(e));
}

void MaxSdkSimulation::CreateBanner(const std::string& adUnitId, MaxBannerPosition position, bool adaptive) {
    CreateView(false, adUnitId, position, adaptive);
}
void MaxSdkSimulation::ShowBanner(const std::string& adUnitId) {
    SetViewVisible(false, adUnitId, true);
}
void MaxSdkSimulation::HideBanner(const std::string& adUnitId) {
    SetViewVisible(false, adUnitId, false);
}
void MaxSdkSimulation::DestroyBanner(const std::string& adUnitId) {
    DestroyView(false, adUnitId);
}
void MaxSdkSimulation::CreateMRec(const std::string& adUnitId, MaxBannerPosition position) {
    CreateView(true, adUnitId, position, false);
}
void MaxSdkSimulation::ShowMRec(const std::string& adUnitId) {
    SetViewVisible(true, adUnitId, true);
}
void MaxSdkSimulation::HideMRec(const std::string& adUnitId) {
    SetViewVisible(true, adUnitId, false);
}
void MaxSdkSimulation::DestroyMRec(const std::string& adUnitId) {
    DestroyView(true, adUnitId);
}

void MaxSdkSimulation::CreateView(bool isMrec, const std::string& adUnitId, MaxBannerPosition position,
                                  bool adaptive) {
    Args args{{"adUnitId", adUnitId}, {"position", ToString(position)}};
    if (!isMrec) args["adaptive"] = adaptive;
    Log(isMrec ? "createMRec" : "createBanner", args);
    // Drawn from one counter for both kinds and captured by the tasks of this view. If a unit is
    // created as 4, destroyed and created again as 5, the load task of 4 finds 5 in the map and
    // gives up.
    int generation;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto& views = isMrec ? mrecs_ : banners_;
        // Creating a unit again replaces the old view.
        generation = ++generations_;
        auto old = views.find(adUnitId);
        if (old != views.end() && board_ != nullptr) board_->Remove(old->second.boardId);
        BannerUnit unit;
        unit.generation = generation;
        if (board_ != nullptr) {
            OnScreenBanner view;
            view.network = "max";
            view.kind = isMrec ? "mrec" : "banner";
            view.adUnitId = adUnitId;
            view.adaptive = !isMrec && adaptive;
            if (isMrec) {
                view.widthDp = 300;
                view.heightDp = 250;
            } else if (adaptive) {
                // Adaptive banners span the screen's width, about 15% of it tall (50 to 90 dp).
                view.widthDp = board_->screenWidthDp();
                // Whole-number arithmetic: a width of 360 dp gives 54, 320 gives 48 raised to 50,
                // and 800 gives 120 cut to 90.
                view.heightDp = std::clamp(view.widthDp * 15 / 100, 50, 90);
            }
            AnchorsOf(position, view.horizontal, view.vertical);
            // Add runs with mutex_ held and ClickView takes that mutex, so the board must not call
            // the click callback from inside Add.
            unit.boardId = board_->Add(
                view, [this, isMrec, adUnitId, generation] { ClickView(isMrec, adUnitId, generation); });
        }
        // Starts from a fresh BannerUnit, so the visibility, load and payment state of a replaced
        // view is not carried over.
        views[adUnitId] = unit;
    }
    const MaxUnitScript& unit = script_.Unit(adUnitId);
    bool reachable = runtime_.app().reachable();
    bool filled = reachable && unit.fill;
    MaxErrorInfo error = reachable ? MaxErrorInfo{kNoFill, unit.loadError, unit.loadError}
                                   : MaxErrorInfo{kNoNetwork, "No network", "The network is unreachable."};
    bool click = unit.click;
    runtime_.Post(this, unit.loadDelay, CallbackThread::Worker,
                  [this, isMrec, adUnitId, generation, filled, error, click] {
                      {
                          std::lock_guard<std::mutex> lock(mutex_);
                          auto& views = isMrec ? mrecs_ : banners_;
                          auto it = views.find(adUnitId);
                          if (it == views.end() || it->second.generation != generation) return;
                          // A failed view stays in the map as not loaded; nothing retries it until
                          // the unit is created again.
                          it->second.loaded = filled;
                          UpdateBoard(it->second);
                      }
                      MaxBannerEvents& ev = isMrec ? this->mrec : banner;
                      MaxAdInfo info = Info(isMrec ? "MREC" : "BANNER", adUnitId);
                      if (!filled) {
                          Log(isMrec ? "onMRecLoadFailed" : "onBannerLoadFailed",
                              Args{{"adUnitId", adUnitId}, {"code", error.code}, {"message", error.message}});
                          ev.loadFailed.Invoke(adUnitId, error);
                          return;
                      }
                      Log(isMrec ? "onMRecLoaded" : "onBannerLoaded",
                          Args{{"adUnitId", adUnitId}, {"networkName", info.networkName}});
                      ev.loaded.Invoke(adUnitId, info);
                      // Pays here when the view was made visible before the load finished;
                      // otherwise SetViewVisible does it later.
                      PayViewIfDue(isMrec, adUnitId);
                      // The click comes 2 s after the load and is dropped by ClickView if the view
                      // is hidden or replaced by then.
                      if (click) {
                          runtime_.Post(this, 2.0, CallbackThread::Worker,
                                        [this, isMrec, adUnitId, generation] {
                                            ClickView(isMrec, adUnitId, generation);
                                        });
                      }
                  });
}

// Serves both the board's click callback and the scripted click. The away flag is set under the
// same lock as the checks, so a second click is ignored until the user has returned 1 s later.
void MaxSdkSimulation::ClickView(bool isMrec, const std::string& adUnitId, int generation) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto& views = isMrec ? mrecs_ : banners_;
        auto it = views.find(adUnitId);
        if (it == views.end() || it->second.generation != generation || !it->second.visible ||
            !it->second.loaded || it->second.away)
            return;
        it->second.away = true;
    }
    const MaxAdInfo info = Info(isMrec ? "MREC" : "BANNER", adUnitId);
    // MAX raises its events on its own thread, also for a click the user made on the main thread.
    runtime_.Post(this, 0.0, CallbackThread::Worker, [this, isMrec, adUnitId, info] {
        Log(isMrec ? "onMRecClicked" : "onBannerClicked", Args{{"adUnitId", adUnitId}});
        (isMrec ? this->mrec : banner).clicked.Invoke(adUnitId, info);
    });
    // The advertiser's page then covers the game (after the click event, as on a phone).
    runtime_.Post(this, 0.0, CallbackThread::Main, [this] { runtime_.app().SetFocus(false, "bannerClick"); });
    // Focus comes back even if the view was destroyed in the meantime, otherwise the game would
    // stay unfocused; just the away flag depends on the generation.
    runtime_.Post(this, 1.0, CallbackThread::Main, [this, isMrec, adUnitId, generation] {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto& views = isMrec ? mrecs_ : banners_;
            auto it = views.find(adUnitId);
            if (it != views.end() && it->second.generation == generation) it->second.away = false;
        }
        runtime_.app().SetFocus(true, "bannerClick");
    });
}

void MaxSdkSimulation::SetViewVisible(bool isMrec, const std::string& adUnitId, bool visible) {
    const char* call = isMrec ? (visible ? "showMRec" : "hideMRec") : (visible ? "showBanner" : "hideBanner");
    Log(call, Args{{"adUnitId", adUnitId}});
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto& views = isMrec ? mrecs_ : banners_;
        auto it = views.find(adUnitId);
        if (it == views.end()) return;
        it->second.visible = visible;
        UpdateBoard(it->second);
    }
    // Outside the locked block because PayViewIfDue takes mutex_ itself.
    if (visible) PayViewIfDue(isMrec, adUnitId);
}

// Erasing the entry is what stops the view's outstanding load, payment and scripted click: they
// look it up again and find nothing. A click event already queued still goes out, as it does not
// look.
void MaxSdkSimulation::DestroyView(bool isMrec, const std::string& adUnitId) {
    Log(isMrec ? "destroyMRec" : "destroyBanner", Args{{"adUnitId", adUnitId}});
    std::lock_guard<std::mutex> lock(mutex_);
    auto& views = isMrec ? mrecs_ : banners_;
    auto it = views.find(adUnitId);
    if (it == views.end()) return;
    if (board_ != nullptr) board_->Remove(it->second.boardId);
    views.erase(it);
}

// Called after a view has loaded and after it is shown, so either order works. paid is set once
// both conditions hold, so hiding and showing again earns nothing more, while creating the unit
// again does.
void MaxSdkSimulation::PayViewIfDue(bool isMrec, const std::string& adUnitId) {
    int generation;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto& views = isMrec ? mrecs_ : banners_;
        auto it = views.find(adUnitId);
        if (it == views.end() || !it->second.loaded || !it->second.visible || it->second.paid) return;
        it->second.paid = true;
        generation = it->second.generation;
    }
    MaxAdInfo info = Info(isMrec ? "MREC" : "BANNER", adUnitId);
    // A unit without revenue raises no paid event, though it is already marked as paid.
    if (info.revenue <= 0.0) return;
    runtime_.Post(this, 0.0, CallbackThread::Worker, [this, isMrec, adUnitId, generation, info] {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto& views = isMrec ? mrecs_ : banners_;
            auto it = views.find(adUnitId);
            // Destroying or replacing the view before this task runs drops the payment; hiding it
            // does not.
            if (it == views.end() || it->second.generation != generation) return;
        }
        Log(isMrec ? "onMRecRevenuePaid" : "onBannerRevenuePaid",
            Args{{"adUnitId", adUnitId}, {"revenue", info.revenue}, {"networkName", info.networkName}});
        (isMrec ? this->mrec : banner).revenuePaid.Invoke(adUnitId, info);
    });
}

}  // namespace platform
