/*
 * Plays one full-screen ad from its scripted unit: a show is turned into a set of event closures
 * that the presenter receives together with the script. Each closure logs its event and then
 * raises it on the ad, provided the ad and the simulation still exist. mutex_ guards the shown and
 * destroyed flags, which let an ad be shown once at most.
 */
#include "platform/ads/AdmobSimulatedAd.h"

namespace platform {

AdmobSimulatedAd::AdmobSimulatedAd(std::shared_ptr<AdmobContext> context, AdmobFullScreenFormat format,
                                   std::string adUnitId, std::string adId)
    : context_(std::move(context)), format_(format), adUnitId_(std::move(adUnitId)), adId_(std::move(adId)) {}

Args AdmobSimulatedAd::Describe() const {
    return Args{{"adId", adId_}, {"format", ToString(format_)}, {"adUnitId", adUnitId_}};
}

bool AdmobSimulatedAd::CanShowAd() const {
    bool can;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        can = !shown_ && !destroyed_ && context_->alive;
    }
    // Logging happens after the lock is released, so mutex_ is held only for reading the flags.
    Args args = Describe();
    args["answer"] = can;
    context_->Log("canShowAd", args);
    return can;
}

void AdmobSimulatedAd::Show() {
    ShowInternal(nullptr, false);
}

void AdmobSimulatedAd::Show(std::function<void(const AdmobReward&)> onUserEarnedReward) {
    ShowInternal(std::move(onUserEarnedReward), true);
}

void AdmobSimulatedAd::ShowInternal(std::function<void(const AdmobReward&)> onReward, bool withCallback) {
    Args args = Describe();
    args["withRewardCallback"] = withCallback;
    context_->Log("show", args);
    if (!context_->alive) return;
    auto& ctx = *context_;
    const AdmobUnitScript& unit = ctx.script.Unit(adUnitId_);
    // Pending events hold the ad weakly and so do not keep it alive. The ad must be owned by a
    // shared_ptr, or this pointer is empty and its events are dropped.
    std::weak_ptr<AdmobSimulatedAd> weak = weak_from_this();
    // The thread is picked once per show; changing raiseOnMainThread later does not move the
    // events of this one.
    CallbackThread thread = ctx.EventThread();
    // Returns a closure and raises nothing yet. When run, it locks the ad for the length of the
    // call, adds the extra fields to the ad's description, logs, and then raises the event.
    auto emit = [weak](const char* call, Args extra, auto raise) {
        return [weak, call, extra, raise] {
            auto self = weak.lock();
            if (!self || !self->context_->alive) return;
            Args a = self->Describe();
            for (auto it = extra.begin(); it != extra.end(); ++it) a[it.key()] = it.value();
            self->context_->Log(call, a);
            raise(*self);
        };
    };

    bool usable;
    {
        // Testing and setting shown_ under one lock means that of two simultaneous shows only one
        // goes ahead. The flag is set even when the ad was destroyed.
        std::lock_guard<std::mutex> lock(mutex_);
        usable = !shown_ && !destroyed_;
        shown_ = true;
    }
    if (!usable) {
        std::string message = "The ad has already been shown or destroyed.";
        AdmobAdError error{3, message};
        // The failure is posted with zero delay instead of raised here, so the handler does not
        // run inside the caller's Show.
        ctx.runtime.Post(&ctx, 0.0, thread,
                         emit("onAdFullScreenContentFailed", Args{{"message", message}},
                              [error](AdmobSimulatedAd& ad) { ad.failedToShow.Invoke(error); }));
        return;
    }

    FullScreenScript script;
    script.showOk = unit.showOk;
    script.showError = unit.showError.empty() ? std::string("Internal error.") : unit.showError;
    script.duration = unit.duration;
    script.reward = unit.reward;
    script.paidBeforeClose = unit.paidBeforeClose;
    script.click = unit.click;

    AdmobAdValue value{unit.revenueMicros, unit.currency, AdmobAdValue::Precision::Estimated};
    FullScreenEmitters e;
    // One opening yields two events in a fixed order, opened and then impression. The trailing
    // parentheses run each closure at once, whereas the fields below store theirs for later.
    e.opened = [emit] {
        emit("onAdFullScreenContentOpened", Args::object(),
             [](AdmobSimulatedAd& ad) { ad.opened.Invoke(); })();
        emit("onAdImpressionRecorded", Args::object(),
             [](AdmobSimulatedAd& ad) { ad.impression.Invoke(); })();
    };
    e.paid = emit("onAdPaid", Args{{"valueMicros", value.valueMicros}, {"currencyCode", value.currencyCode}},
                  [value](AdmobSimulatedAd& ad) { ad.paid.Invoke(value); });
    e.clicked = emit("onAdClicked", Args::object(), [](AdmobSimulatedAd& ad) { ad.clicked.Invoke(); });
    bool rewardedKind =
        format_ == AdmobFullScreenFormat::Rewarded || format_ == AdmobFullScreenFormat::RewardedInterstitial;
    // Other formats leave e.rewarded unset, so a reward callback given to them is not called. For
    // rewarded formats without a callback the event is still logged.
    if (rewardedKind) {
        AdmobReward reward;
        e.rewarded = emit("onUserEarnedReward", Args{{"type", reward.type}, {"amount", reward.amount}},
                          [reward, onReward](AdmobSimulatedAd&) {
                              if (onReward) onReward(reward);
                          });
    }
    e.closed =
        emit("onAdFullScreenContentClosed", Args::object(), [](AdmobSimulatedAd& ad) { ad.closed.Invoke(); });
    // The message is known only when the presenter reports it, so the closure is built and run at
    // that moment.
    e.failedToShow = [emit](const std::string& message) {
        AdmobAdError error{3, message};
        emit("onAdFullScreenContentFailed", Args{{"message", message}},
             [error](AdmobSimulatedAd& ad) { ad.failedToShow.Invoke(error); })();
    };
    OnScreenAd onScreen;
    onScreen.network = "admob";
    onScreen.format = ToString(format_);
    onScreen.adUnitId = adUnitId_;
    ctx.presenter.Present(&ctx, onScreen, script, thread, std::move(e));
}

// Only sets a flag that blocks later shows. Events of a show already under way do not look at it
// and are still raised.
void AdmobSimulatedAd::Destroy() {
    context_->Log("destroy", Describe());
    std::lock_guard<std::mutex> lock(mutex_);
    destroyed_ = true;
}

std::optional<AdmobResponseInfo> AdmobSimulatedAd::GetResponseInfo() const {
    context_->Log("getResponseInfo", Describe());
    return AdmobResponseInfo{"sim-" + adId_, "com.google.ads.mediation.admob.AdMobAdapter"};
}

}  // namespace platform
