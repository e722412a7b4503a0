/*
 * Plays the ad network from a script: it answers initialisation, hands out banner views and
 * delivers full-screen ads or load errors after scripted delays. The state that tasks, views and
 * ads need lives in a shared context, which can outlive the simulation. Work is posted to the
 * runtime with that context as owner, so the destructor can cancel it in one call. Tasks also test
 * the context's alive flag before they log or call back.
 */
#include "platform/ads/AdmobSimulation.h"

#include <algorithm>

#include "platform/ads/AdmobSimulatedAd.h"
#include "platform/ads/AdmobSimulatedBanner.h"

namespace platform {

AdmobSimulation::AdmobSimulation(ServiceRuntime& runtime, FullScreenPresenter& presenter,
                                 const Scenario::Admob& script, int screenWidthDp, std::string appId)
    : context_(std::make_shared<AdmobContext>(runtime, presenter, script, screenWidthDp)),
      appId_(std::move(appId)) {}

// The flag is cleared before the cancel, so a task that starts in between sees it and returns.
// Views still held by the game keep the context in memory and check the same flag.
AdmobSimulation::~AdmobSimulation() {
    context_->alive = false;
    context_->runtime.CancelOwner(context_.get());
}

// The configuration is stored and logged only; Load and CreateBannerView do not read it.
void AdmobSimulation::SetRequestConfiguration(const AdmobRequestConfiguration& c) {
    configuration_ = c;
    context_->Log("setRequestConfiguration",
                  Args{{"tagForChildDirectedTreatment", c.tagForChildDirectedTreatment},
                       {"tagForUnderAgeOfConsent", ToString(c.tagForUnderAgeOfConsent)},
                       {"maxAdContentRating", ToString(c.maxAdContentRating)}});
}

void AdmobSimulation::SetRaiseAdEventsOnMainThread(bool onMainThread) {
    context_->raiseOnMainThread = onMainThread;
    context_->Log("setRaiseAdEventsOnMainThread", Args{{"value", onMainThread}});
}

void AdmobSimulation::Initialize(
    std::function<void(const std::optional<AdmobInitializationStatus>&)> onComplete) {
    context_->Log("initialize", Args{{"appId", ServiceLog::Mask(appId_)}});
    // Each call is answered once; the network initialises on the first call only, so a later call made before
    // that answer waits for it, and one made after it is answered at the next frame.
    double delayLeft = 0.0;
    if (!initializeCalled_) {
        initializeCalled_ = true;
        if (!context_->script.initDelay) return;  // never answers
        // Fixes the moment of the answer for later callers too. With a delay of 2 and a first call
        // at time 10 this is 12: a call at 11 waits 1 more, and a call at 15 gets max(0, -3) = 0.
        initDoneAt_ = context_->runtime.Now() + *context_->script.initDelay;
    } else if (!initDoneAt_) {
        return;  // the first call never answers, nor do later ones
    }
    delayLeft = std::max(0.0, *initDoneAt_ - context_->runtime.Now());
    auto ctx = context_;
    bool ok = ctx->script.initOk;
    // The event thread is picked at the time of this call, unlike in Load, which picks it at
    // delivery. The task captures the context and not `this`, so it does not depend on the
    // simulation object.
    ctx->runtime.Post(ctx.get(), delayLeft, ctx->EventThread(), [ctx, ok, onComplete] {
        if (!ctx->alive) return;
        std::optional<AdmobInitializationStatus> status;
        if (ok) {
            AdmobInitializationStatus s;
            s.adapters.push_back({"com.google.android.gms.ads.MobileAds", true, "Ready", 0.1});
            status = s;
        }
        // Both branches are wrapped in Args because the conditional operator needs one common type
        // for text and null.
        ctx->Log("onInitializationComplete",
                 Args{{"status", ok ? Args("ready") : Args(nullptr)}, {"adapters", ok ? 1 : 0}});
        // A failed initialisation still calls back, with an empty optional.
        if (onComplete) onComplete(status);
    });
}

std::shared_ptr<IAdmobBannerView> AdmobSimulation::CreateBannerView(const std::string& adUnitId,
                                                                    const AdmobAdSize& size,
                                                                    AdmobAdPosition position) {
    std::string viewId = context_->NextId("banner");
    context_->Log("createBannerView", Args{{"viewId", viewId},
                                           {"adUnitId", adUnitId},
                                           {"width", size.width},
                                           {"height", size.height},
                                           {"adaptive", size.type == AdmobAdSize::Type::AnchoredAdaptive},
                                           {"position", ToString(position)}});
    auto view = std::make_shared<AdmobSimulatedBanner>(context_, adUnitId, size, position, viewId);
    // Has to follow make_shared: inside the constructor weak_from_this() is still empty, and the
    // board's click handler would never find the view.
    view->AttachToBoard();
    return view;
}

AdmobAdSize AdmobSimulation::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) {
    // kFullWidth is negative, so it, zero and other negative widths all select the screen width.
    // The height drops fractions before the limits apply: 411 gives 61, 320 gives 48 and is raised
    // to 50, 800 gives 120 and is cut to 90.
    int w = width == AdmobAdSize::kFullWidth || width <= 0 ? context_->screenWidthDp : width;
    // Anchored adaptive banners are about 15% of the width tall, between 50 and 90 dp.
    int h = std::clamp(static_cast<int>(w * 0.15), 50, 90);
    AdmobAdSize size{w, h, AdmobAdSize::Type::AnchoredAdaptive};
    context_->Log("getAnchoredAdaptiveBannerAdSize",
                  Args{{"width", width}, {"answerWidth", size.width}, {"answerHeight", size.height}});
    return size;
}

// Outcome and error are settled at the call and copied into the task; only the delivery is
// delayed. Unlike banner loads, a newer load does not replace an older one, so each gets its own
// answer.
void AdmobSimulation::Load(AdmobFullScreenFormat format, const std::string& adUnitId,
                           const AdmobAdRequest& request, AdmobLoadCallback onLoaded) {
    Args extras = Args::object();
    for (const auto& e : request.extras) extras[e.first] = e.second;
    context_->Log("load", Args{{"format", ToString(format)}, {"adUnitId", adUnitId}, {"extras", extras}});
    auto ctx = context_;
    const AdmobUnitScript& unit = ctx->script.Unit(adUnitId);
    bool reachable = ctx->runtime.app().reachable();
    bool filled = reachable && unit.fill;
    AdmobAdError error = reachable ? AdmobAdError{3, unit.loadError} : AdmobAdError{2, "Network Error"};
    // An id is taken even when the load will fail, so the ids of delivered ads can have gaps.
    std::string adId = ctx->NextId("ad");
    // The answer's thread is decided when it is delivered (the switch may be set meanwhile): a main-thread
    // hop first, then the event thread.
    ctx->runtime.Post(ctx.get(), unit.loadDelay, CallbackThread::Main,
                      [ctx, format, adUnitId, filled, error, adId, onLoaded] {
                          if (!ctx->alive) return;
                          ctx->runtime.Post(ctx.get(), 0.0, ctx->EventThread(),
                                            [ctx, format, adUnitId, filled, error, adId, onLoaded] {
                                                // The simulation may end between the two hops, so
                                                // the flag is tested again on the event thread.
                                                if (!ctx->alive) return;
                                                Args a{{"format", ToString(format)}, {"adUnitId", adUnitId}};
                                                if (filled) {
                                                    a["adId"] = adId;
                                                    ctx->Log("onAdLoaded", a);
                                                    // The ad is created only at delivery. The context
                                                    // keeps no reference to it here, so it lives as long
                                                    // as the callback's receiver holds it.
                                                    auto ad = std::make_shared<AdmobSimulatedAd>(
                                                        ctx, format, adUnitId, adId);
                                                    if (onLoaded) onLoaded(ad, std::nullopt);
                                                } else {
                                                    a["code"] = error.code;
                                                    a["message"] = error.message;
                                                    ctx->Log("onAdFailedToLoad", a);
                                                    // The callback gets either an ad with no error or a
                                                    // null ad with an error, never both.
                                                    if (onLoaded) onLoaded(nullptr, error);
                                                }
                                            });
                      });
}

}  // namespace platform
