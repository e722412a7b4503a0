/*
 * Simulates a banner view whose load outcome, events and clicks run as tasks posted to the service
 * runtime. LoadAd settles the outcome and posts Answer, which marks the view loaded, queues the
 * events and may schedule a scripted click. Events go out through Emit, which checks at delivery
 * that the view still exists and is not destroyed. The loaded, visible and destroyed flags sit
 * under mutex_, and after changing them a method calls UpdateBoard so that the banner board
 * follows. The view must be owned by a shared_ptr, because its tasks hold weak pointers to it.
 */
#include "platform/ads/AdmobSimulatedBanner.h"

namespace platform {

AdmobSimulatedBanner::AdmobSimulatedBanner(std::shared_ptr<AdmobContext> context, std::string adUnitId,
                                           AdmobAdSize size, AdmobAdPosition position, std::string viewId)
    : context_(std::move(context)),
      adUnitId_(std::move(adUnitId)),
      size_(size),
      position_(position),
      viewId_(std::move(viewId)) {}

// The board is only promised to outlive the simulation, so a view kept longer than that must not
// touch it; the alive flag tells the two cases apart.
AdmobSimulatedBanner::~AdmobSimulatedBanner() {
    BannerBoard* board = context_->board.load();
    if (board != nullptr && boardId_ != 0 && context_->alive) board->Remove(boardId_);
}

void AdmobSimulatedBanner::AttachToBoard() {
    BannerBoard* board = context_->board.load();
    // Id 0 means not attached, and the board hands out ids from 1, so a second call adds no second
    // entry.
    if (board == nullptr || boardId_ != 0) return;
    OnScreenBanner banner;
    banner.network = "admob";
    banner.kind = size_ == AdmobAdSize::MediumRectangle() ? "mrec" : "banner";
    banner.adUnitId = adUnitId_;
    banner.widthDp = size_.width;
    banner.heightDp = size_.height;
    banner.adaptive = size_.type == AdmobAdSize::Type::AnchoredAdaptive;
    AnchorsOf(position_, banner.horizontal, banner.vertical);
    // The board stores this handler until Remove, which the destructor calls. A shared pointer
    // here would keep the view alive through its own board entry, and the destructor would not
    // run.
    std::weak_ptr<AdmobSimulatedBanner> weak = weak_from_this();
    boardId_ = board->Add(banner, [weak] {
        if (auto self = weak.lock()) self->ClickThrough();
    });
}

void AdmobSimulatedBanner::UpdateBoard() {
    BannerBoard* board = context_->board.load();
    if (board == nullptr || boardId_ == 0 || !context_->alive) return;
    bool onScreen;
    {
        // The flags are combined under mutex_ and the board is called after the release, so this
        // path does not hold the view's lock while waiting for the board's.
        std::lock_guard<std::mutex> lock(mutex_);
        onScreen = loaded_ && visible_ && !destroyed_;
    }
    board->SetOnScreen(boardId_, onScreen);
}

void AdmobSimulatedBanner::ClickThrough() {
    // visible() locks mutex_ itself, so it has to run before the lock below; std::mutex is not
    // recursive.
    if (!context_->alive || !visible()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A click while the advertiser is already open is not another click.
        if (!loaded_ || away_) return;
        away_ = true;
    }
    Emit("onBannerClicked", Args::object(), [](AdmobSimulatedBanner& b) { b.clicked.Invoke(); });
    Emit("onBannerOpened", Args::object(), [](AdmobSimulatedBanner& b) { b.opened.Invoke(); });
    std::weak_ptr<AdmobSimulatedBanner> weak = weak_from_this();
    // The advertiser's page then covers the game (after the click events, as on a phone).
    context_->runtime.Post(context_.get(), 0.0, CallbackThread::Main, [weak] {
        if (auto self = weak.lock()) self->context_->runtime.app().SetFocus(false, "bannerClick");
    });
    // Ends the visit: away_ is cleared first so that clicks count again, then the focus returns.
    // Neither step looks at destroyed_, so a view that had Destroy() called meanwhile still gives
    // the focus back, while Emit drops its onBannerClosed.
    context_->runtime.Post(context_.get(), 1.0, CallbackThread::Main, [weak] {
        auto back = weak.lock();
        if (!back) return;
        {
            std::lock_guard<std::mutex> lock(back->mutex_);
            back->away_ = false;
        }
        back->context_->runtime.app().SetFocus(true, "bannerClick");
        back->Emit("onBannerClosed", Args::object(), [](AdmobSimulatedBanner& b) { b.closed.Invoke(); });
    });
}

Args AdmobSimulatedBanner::Describe() const {
    return Args{{"viewId", viewId_}, {"adUnitId", adUnitId_}};
}

// Queues one event on the thread that EventThread() names now, and logs it just before raising it.
// The task keeps only the pointer `call`, so pass a string literal. Keys in `extra` replace equal
// keys from Describe().
template <class Raise>
void AdmobSimulatedBanner::Emit(const char* call, Args extra, Raise raise) {
    std::weak_ptr<AdmobSimulatedBanner> weak = weak_from_this();
    context_->runtime.Post(context_.get(), 0.0, context_->EventThread(), [weak, call, extra, raise] {
        auto self = weak.lock();
        if (!self || !self->context_->alive) return;
        {
            // The lock covers only the check. raise() runs without it, so a handler may call Show,
            // Hide or Destroy on the same view without deadlocking.
            std::lock_guard<std::mutex> lock(self->mutex_);
            if (self->destroyed_) return;
        }
        Args a = self->Describe();
        for (auto it = extra.begin(); it != extra.end(); ++it) a[it.key()] = it.value();
        self->context_->Log(call, a);
        raise(*self);
    });
}

void AdmobSimulatedBanner::LoadAd(const AdmobAdRequest& request) {
    if (!context_->alive) return;  // the simulation (and its log) is gone
    Args args = Describe();
    Args extras = Args::object();
    for (const auto& e : request.extras) extras[e.first] = e.second;
    args["extras"] = extras;
    context_->Log("bannerLoadAd", args);
    // Checked again because the simulation can end on another thread while the call is being
    // logged.
    if (!context_->alive) return;
    int number;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (destroyed_) return;
        // Numbers the load so that an older answer can be told apart. After two quick calls loads_
        // is 2, and the answer carrying 1 is dropped in Answer.
        number = ++loads_;
        loaded_ = false;
        impressionDone_ = false;
    }
    // loaded_ is now false, so a banner that was showing leaves the board until the new answer
    // arrives.
    UpdateBoard();
    const AdmobUnitScript& unit = context_->script.Unit(adUnitId_);
    // Reachability and fill are read when the load is requested; a network change during the delay
    // does not alter this answer.
    bool reachable = context_->runtime.app().reachable();
    bool filled = reachable && unit.fill;
    AdmobAdError error = reachable ? AdmobAdError{3, unit.loadError} : AdmobAdError{2, "Network Error"};
    std::weak_ptr<AdmobSimulatedBanner> weak = weak_from_this();
    context_->runtime.Post(context_.get(), unit.loadDelay, CallbackThread::Main,
                           [weak, number, filled, error] {
                               if (auto self = weak.lock()) self->Answer(number, filled, error);
                           });
}

void AdmobSimulatedBanner::Answer(int loadNumber, bool filled, AdmobAdError error) {
    if (!context_->alive) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (destroyed_ || loadNumber != loads_) return;  // destroyed or reloaded meanwhile
        loaded_ = filled;
    }
    if (!filled) {
        Emit("onBannerLoadFailed", Args{{"code", error.code}, {"message", error.message}},
             [error](AdmobSimulatedBanner& b) { b.loadFailed.Invoke(error); });
        return;
    }
    // onBannerLoaded is queued before the impression and payment events, so it is posted ahead of
    // them.
    Emit("onBannerLoaded", Args::object(), [](AdmobSimulatedBanner& b) { b.loaded.Invoke(); });
    UpdateBoard();
    RecordImpressionIfDue();
    const AdmobUnitScript& unit = context_->script.Unit(adUnitId_);
    if (unit.click) {
        std::weak_ptr<AdmobSimulatedBanner> weak = weak_from_this();
        // The scripted click belongs to this load only: a newer LoadAd changes loads_ and cancels
        // it. ClickThrough then checks that the view is still visible and loaded.
        context_->runtime.Post(context_.get(), 2.0, CallbackThread::Main, [weak, loadNumber] {
            auto self = weak.lock();
            if (!self) return;
            {
                std::lock_guard<std::mutex> lock(self->mutex_);
                if (loadNumber != self->loads_) return;
            }
            self->ClickThrough();
        });
    }
}

// Called when a load fills and when the view is shown, so whichever happens last triggers the
// impression. impressionDone_ is set under the same lock as the test, which gives one impression
// per load even if both callers race.
void AdmobSimulatedBanner::RecordImpressionIfDue() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!loaded_ || !visible_ || destroyed_ || impressionDone_) return;
        impressionDone_ = true;
    }
    const AdmobUnitScript& unit = context_->script.Unit(adUnitId_);
    Emit("onBannerImpression", Args::object(), [](AdmobSimulatedBanner& b) { b.impression.Invoke(); });
    // A unit without positive revenue gets an impression but no paid event. With 2500 micros the
    // event reports 0.0025 of the currency unit.
    if (unit.revenueMicros > 0) {
        AdmobAdValue value{unit.revenueMicros, unit.currency, AdmobAdValue::Precision::Estimated};
        Emit("onBannerPaid", Args{{"valueMicros", value.valueMicros}, {"currencyCode", value.currencyCode}},
             [value](AdmobSimulatedBanner& b) { b.paid.Invoke(value); });
    }
}

void AdmobSimulatedBanner::Show() {
    if (!context_->alive) return;  // the simulation (and its log) is gone
    context_->Log("bannerShow", Describe());
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (destroyed_) return;
        // visible_ starts true, so a new view needs no Show() call; this matters after Hide().
        // Showing again does not repeat the impression of the same load.
        visible_ = true;
    }
    UpdateBoard();
    if (context_->alive) RecordImpressionIfDue();
}

void AdmobSimulatedBanner::Hide() {
    if (!context_->alive) return;  // the simulation (and its log) is gone
    context_->Log("bannerHide", Describe());
    {
        std::lock_guard<std::mutex> lock(mutex_);
        visible_ = false;
    }
    UpdateBoard();
}

void AdmobSimulatedBanner::Destroy() {
    if (!context_->alive) return;  // the simulation (and its log) is gone
    context_->Log("bannerDestroy", Describe());
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Nothing here clears this flag again: later loads return early and queued events are
        // dropped. loaded_ keeps its value.
        destroyed_ = true;
        visible_ = false;
    }
    UpdateBoard();
}

bool AdmobSimulatedBanner::visible() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return visible_ && !destroyed_;
}

std::optional<AdmobResponseInfo> AdmobSimulatedBanner::GetResponseInfo() const {
    if (!context_->alive) return std::nullopt;
    context_->Log("bannerGetResponseInfo", Describe());
    std::lock_guard<std::mutex> lock(mutex_);
    // Empty before the first fill, after a failed load and during a reload. For a view id "v" on
    // its second load, the response id is "sim-v-2".
    if (!loaded_) return std::nullopt;
    return AdmobResponseInfo{"sim-" + viewId_ + "-" + std::to_string(loads_),
                             "com.google.ads.mediation.admob.AdMobAdapter"};
}

}  // namespace platform
