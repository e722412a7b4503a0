/*
 * Manages three AdMob banner views, the simple, the big and the second one, each with a slot for
 * its load state, position, requested size and subscriptions. A show call first tries to bring
 * back the existing view and otherwise builds a new one, which drops the old. View events hop to
 * the main thread, are matched against the slot's generation and then update the slot, the shown
 * and hide flags on the Yieldra facade and the ad reports. Hiding keeps the view, so a later show
 * can reuse it.
 */
#include "sdk/ads/AdmobBanners.h"

#include <cstdio>
#include <utility>

#include "engine/core/GameObject.h"
#include "platform/ads/IAdmob.h"
#include "sdk/ads/BannerSupport.h"
#include "sdk/analytics/AdEventReporter.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/SdkLog.h"
#include "sdk/core/SdkServices.h"
#include "sdk/core/Yieldra.h"

namespace {

// Adds the handler and returns the action that removes it. That action keeps a reference to the
// event, so it has to run while the view owning the event still exists.
template <class Event, class Handler>
std::function<void()> Subscribe(Event& event, Handler handler) {
    const auto id = event.Add(std::move(handler));
    return [&event, id] { event.Remove(id); };
}

std::string Money(const platform::AdmobAdValue& value) {
    char text[32];
    // Micros to whole currency units, for the log text: 2,500,000 gives "2.5" and 1,500 gives
    // "0.0015". The %g format keeps six significant digits, so 12,345,678 reads "12.3457".
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value.valueMicros) / 1'000'000.0);
    return text;
}

}  // namespace

engine::Ref<AdmobBanners> AdmobBanners::instance_;

AdmobBanners* AdmobBanners::Instance() {
    return instance_.get();
}

const char* AdmobBanners::ToString(ViewState state) {
    switch (state) {
        case ViewState::None:
            return "-";
        case ViewState::Loading:
            return "loading";
        case ViewState::Loaded:
            return "loaded";
        case ViewState::Failed:
            return "failed";
    }
    return "-";
}

void AdmobBanners::Awake() {
    // The first instance wins. A later one destroys its whole game object, and the flag makes its
    // OnDestroy return early.
    if (instance_ && instance_.get() != this) {
        duplicate_ = true;
        engine::Object::Destroy(&gameObject());
        return;
    }
    instance_ = this;
}

void AdmobBanners::OnDestroy() {
    if (duplicate_) return;
    DropView(Kind::Simple);
    DropView(Kind::Big);
    DropView(Kind::Second);
}

// ---------------------------------------------------------------- views

AdmobBanners::Slot& AdmobBanners::SlotOf(Kind kind) {
    // A kind other than Simple or Big falls to the second banner; ViewOf follows the same order,
    // so slot and view always belong together.
    return kind == Kind::Simple ? simple_ : (kind == Kind::Big ? big_ : second_);
}

std::shared_ptr<platform::IAdmobBannerView>& AdmobBanners::ViewOf(Kind kind) {
    return kind == Kind::Simple ? SimplebannerView : (kind == Kind::Big ? BigBannerView : DoubleBannerView);
}

void AdmobBanners::DropView(Kind kind) {
    Slot& slot = SlotOf(kind);
    // The handlers come off first: their removers refer to events inside the view, which may be
    // gone after the reset below.
    for (auto& remove : slot.unsubscribe) remove();
    slot.unsubscribe.clear();
    std::shared_ptr<platform::IAdmobBannerView>& view = ViewOf(kind);
    if (view) view->Destroy();
    view.reset();
    slot.state = ViewState::None;
    // No view, no position; the next CreateView fills both in.
    slot.position = -1;
}

// Shows the existing view again if it still fits the request. A view still loading qualifies, a
// failed one does not, and another position needs a new view. A null size means that size is not
// compared.
bool AdmobBanners::ReuseView(Kind kind, int position, const platform::AdmobAdSize* size) {
    Slot& slot = SlotOf(kind);
    std::shared_ptr<platform::IAdmobBannerView>& view = ViewOf(kind);
    if (!view || slot.state == ViewState::Failed || slot.position != position) return false;
    if (size != nullptr && !(slot.requestedSize == *size)) return false;
    view->Show();
    return true;
}

void AdmobBanners::CreateView(Kind kind, const std::string& adUnitId, platform::AdmobAdSize size,
                              int position, platform::AdmobAdRequest request) {
    // The old view goes before anything can fail, so on an early return below the slot is empty.
    // Callers rely on this: a null view after the call means that no request went out.
    DropView(kind);
    platform::IAdmob* admob = SdkServices::Get().admob;
    if (admob == nullptr) {
        SdkLog::LogWarning(kPlace, "No AdMob service: no banner.");
        return;
    }
    std::shared_ptr<platform::IAdmobBannerView> view =
        admob->CreateBannerView(adUnitId, size, banners::AdmobPosition(position, kPlace));
    if (!view) return;
    Slot& slot = SlotOf(kind);
    slot.position = position;
    slot.state = ViewState::Loading;
    // Numbers come from one counter shared by all kinds. If the replaced view had 3 and this one
    // gets 4, an event of the old view still queued for the main thread carries 3 and is ignored.
    slot.generation = ++generations_;
    const int generation = slot.generation;
    // The view can outlive this component, so handlers hold a Ref and check it on arrival.
    engine::Ref<AdmobBanners> self(this);
    // Every event hops to the main thread and is dropped there when it belongs to a view since replaced.
    auto onMain = [self, kind, generation](auto fn) {
        MainThreadDispatcher::Execute([self, kind, generation, fn = std::move(fn)]() mutable {
            AdmobBanners* banners = self.get();
            if (banners != nullptr && banners->SlotOf(kind).generation == generation) fn(*banners);
        });
    };
    platform::IAdmobBannerView& v = *view;
    slot.unsubscribe.push_back(
        Subscribe(v.loaded, [onMain, kind] { onMain([kind](AdmobBanners& b) { b.OnLoaded(kind); }); }));
    slot.unsubscribe.push_back(Subscribe(v.loadFailed, [onMain, kind](const platform::AdmobAdError& error) {
        onMain([kind, error](AdmobBanners& b) { b.OnLoadFailed(kind, error); });
    }));
    // The second banner has no click or close handling, so its clicks are not reported.
    if (kind != Kind::Second) {
        slot.unsubscribe.push_back(
            Subscribe(v.opened, [onMain, kind] { onMain([kind](AdmobBanners& b) { b.OnOpened(kind); }); }));
        slot.unsubscribe.push_back(
            Subscribe(v.closed, [onMain, kind] { onMain([kind](AdmobBanners& b) { b.OnClosed(kind); }); }));
    }
    slot.unsubscribe.push_back(Subscribe(v.paid, [onMain, kind](const platform::AdmobAdValue& value) {
        onMain([kind, value](AdmobBanners& b) { b.OnPaid(kind, value); });
    }));
    // The view and its handlers are in place before LoadAd, so that even an early event finds the
    // slot complete.
    ViewOf(kind) = view;
    if (kind == Kind::Simple) SimpleBannerRequest = request;
    if (kind == Kind::Big) BigBannerRequest = request;
    if (kind == Kind::Second) DoubleBannerRequest = request;
    view->LoadAd(request);
}

// ---------------------------------------------------------------- requests

bool AdmobBanners::ShowBanner(platform::AdmobAdSize size, int position, bool collapsible, bool adaptive) {
    // True means that a new view was created and its load requested. Showing an existing view
    // again, a missing facade and a failed creation all give false, so false does not mean that no
    // banner is visible.
    Yieldra* sdk = Yieldra::Current();
    if (sdk == nullptr) return false;
    // Takes back an earlier hide; otherwise OnLoaded would hide the banner that is being asked for
    // now.
    sdk->bannerHideCallSent = false;
    if (ReuseView(Kind::Simple, position, &size)) {
        SdkLog::Log(kPlace, "Showing Previosly Loaded and Hidden Admob Banner");
        // A loaded banner shown again is on screen at once (no load event follows).
        if (simple_.state == ViewState::Loaded) sdk->bannerBeingShown = true;
        return false;
    }
    SdkLog::Log(kPlace, "Creating and Showing New Admob Banner");
    // Stores the size as asked for, before an adaptive width replaces it for the view.
    setAdmobSizeAndPositionForBanners(size, position);
    platform::AdmobAdSize viewSize = size;
    if (adaptive) {
        // Without the service the requested size stays, and CreateView then logs the missing
        // service and makes nothing.
        if (platform::IAdmob* admob = SdkServices::Get().admob)
            viewSize = admob->GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(
                platform::AdmobAdSize::kFullWidth);
        SdkLog::Log(kPlace, "Showing Adaptive Admob Banner");
    } else {
        SdkLog::Log(kPlace, "Showing Custom Size Admob Banner");
    }
    platform::AdmobAdRequest request = banners::BannerRequest();
    // The caller's wish and the component's own switch must both be set, and the extra is added
    // only if the position yields a value for it.
    if (collapsible && AreExpandableBanner) {
        SdkLog::Log(kPlace, "Banners are Collapseable");
        if (auto extra = banners::CollapsibleExtra(banners::AdmobPosition(position, kPlace)))
            request.AddExtra("collapsible", std::string(*extra));
    }
    CreateView(Kind::Simple, sdk->AdmobBannerID, viewSize, position, std::move(request));
    if (!SimplebannerView) return false;
    // The requested size, not viewSize: an adaptive view usually differs from the request, and
    // comparing its real size would make ReuseView reject it for the same call repeated.
    simple_.requestedSize = size;
    AdEventReporter::Admob(AdStatus::AdRequest, AdFormats::Banner, sdk->Placeholder_Banner,
                           sdk->banner_subPlaceholder);
    return true;
}

void AdmobBanners::showBigBanner(int position) {
    Yieldra* sdk = Yieldra::Current();
    if (sdk == nullptr) return;
    sdk->bigBannerHideCallSent = false;
    // No size to compare, since this kind is always created as a medium rectangle.
    if (ReuseView(Kind::Big, position, nullptr)) {
        SdkLog::Log(kPlace, "Showing Previosly Loaded and Hidden Big Banner");
        // While the view is still loading the flag stays as it is; OnLoaded sets it later.
        if (big_.state == ViewState::Loaded) sdk->BigbannerBeingShown = true;
        return;
    }
    SdkLog::Log(kPlace, "Creating and Showing New Big Banner");
    setBigBannerPosition(position);
    CreateView(Kind::Big, sdk->AdmobMrectID, platform::AdmobAdSize::MediumRectangle(), position,
               banners::BannerRequest());
    if (!BigBannerView) return;
    big_.requestedSize = platform::AdmobAdSize::MediumRectangle();
    AdEventReporter::Admob(AdStatus::AdRequest, AdFormats::MedRect, sdk->Placeholder_BigBanner,
                           sdk->Bigbanner_subPlaceholder);
}

// Works like ShowBanner with three differences: adaptive sizing comes from the banner entry
// instead of a parameter, no hide or shown flag is kept on the facade, and no ad request is
// reported.
void AdmobBanners::showDoubleBanner(platform::AdmobAdSize size, int position) {
    Yieldra* sdk = Yieldra::Current();
    if (sdk == nullptr) return;
    if (ReuseView(Kind::Second, position, &size)) {
        SdkLog::Log(kPlace, "Showing Previosly Loaded and Hidden Double Banner");
        return;
    }
    SdkLog::Log(kPlace, "Creating and Showing New Double Banner");
    setAdmobSizeAndPositionForDoubleBanners(size, position);
    platform::AdmobAdSize viewSize = size;
    std::shared_ptr<Placeholder> entry = banners::BannerEntry();
    if (entry && entry->DoubleBanners.Adaptive) {
        if (platform::IAdmob* admob = SdkServices::Get().admob)
            viewSize = admob->GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(
                platform::AdmobAdSize::kFullWidth);
        SdkLog::Log(kPlace, "Showing Adaptive Double Banner");
    }
    CreateView(Kind::Second, sdk->AdmobDoubleBannerID, viewSize, position, banners::BannerRequest());
    if (DoubleBannerView) second_.requestedSize = size;
}

void AdmobBanners::hideBanner() {
    Yieldra* sdk = Yieldra::Current();
    if (sdk != nullptr) {
        // Set even when no view exists or it is still loading. If the load finishes after this
        // call, OnLoaded sees the flag and hides the banner then.
        sdk->bannerHideCallSent = true;
        sdk->bannerBeingShown = false;
    }
    if (SimplebannerView) {
        SimplebannerView->Hide();
        SdkLog::Log(kPlace, "Hiding Simple BannerAds");
    }
}

void AdmobBanners::hideBigBanner() {
    Yieldra* sdk = Yieldra::Current();
    if (sdk != nullptr) {
        sdk->bigBannerHideCallSent = true;
        sdk->BigbannerBeingShown = false;
    }
    if (BigBannerView) {
        BigBannerView->Hide();
        SdkLog::Log(kPlace, "Hiding BigBannerAds: ");
    }
}

void AdmobBanners::hideDoubleBanner() {
    // No flag remembers this hide, unlike for the other two kinds.
    if (DoubleBannerView) {
        DoubleBannerView->Hide();
        SdkLog::Log(kPlace, "Hiding Admob Double Banner");
    }
}

void AdmobBanners::setAdmobSizeAndPositionForBanners(platform::AdmobAdSize size, int position) {
    // Without a facade nothing is remembered.
    if (Yieldra* sdk = Yieldra::Current()) {
        sdk->AdmobBannerSize = size;
        sdk->AdmobBannerPosition = position;
    }
}

void AdmobBanners::setAdmobSizeAndPositionForDoubleBanners(platform::AdmobAdSize size, int position) {
    if (Yieldra* sdk = Yieldra::Current()) {
        sdk->AdmobDoubleBannerSize = size;
        sdk->AdmobDoubleBannerPosition = position;
    }
}

void AdmobBanners::setBigBannerPosition(int position) {
    if (Yieldra* sdk = Yieldra::Current()) sdk->AdmobMRECPosition = position;
}

// ---------------------------------------------------------------- events

void AdmobBanners::OnLoaded(Kind kind) {
    Slot& slot = SlotOf(kind);
    slot.state = ViewState::Loaded;
    Yieldra* sdk = Yieldra::Current();
    // The second banner has no flags on the facade, so its load state is just noted under a name
    // of its own.
    if (kind == Kind::Second) {
        AdEventReporter::NoteLoadState(AdFormats::Banner, "Admob second", AdEventReporter::LoadState::Loaded);
        return;
    }
    const AdFormats format = kind == Kind::Simple ? AdFormats::Banner : AdFormats::MedRect;
    AdEventReporter::NoteLoadState(format, AdData::kAdmob, AdEventReporter::LoadState::Loaded);
    if (sdk == nullptr) return;
    if (kind == Kind::Big) SdkLog::Log(kPlace, "BigBannerHandleAdLoaded event received Network: AB");
    if (kind == Kind::Simple) sdk->bannerCalledBeforeInit = false;
    // References, so the code below writes straight to the facade's flags of this kind.
    bool& hideRequested = kind == Kind::Simple ? sdk->bannerHideCallSent : sdk->bigBannerHideCallSent;
    bool& shown = kind == Kind::Simple ? sdk->bannerBeingShown : sdk->BigbannerBeingShown;
    // A hide that came during loading is carried out now and used up. For example, hideBanner
    // while loading sets bannerHideCallSent to true and bannerBeingShown to false; here the view
    // is hidden, the first flag returns to false and the second stays false.
    if (hideRequested) {
        if (std::shared_ptr<platform::IAdmobBannerView>& view = ViewOf(kind)) view->Hide();
        hideRequested = false;
    } else {
        shown = true;
    }
}

void AdmobBanners::OnLoadFailed(Kind kind, const platform::AdmobAdError& error) {
    Slot& slot = SlotOf(kind);
    // For the simple and big banners the failed view stays in place. ReuseView refuses it because
    // of this state, and the next show call replaces it through CreateView.
    slot.state = ViewState::Failed;
    Yieldra* sdk = Yieldra::Current();
    if (kind == Kind::Second) {
        SdkLog::LogWarning(kPlace, "Double Banner Failed to Load With Error: " + error.message);
        // Forgotten, so that the next request builds a new one.
        DropView(Kind::Second);
        AdEventReporter::NoteLoadState(AdFormats::Banner, "Admob second", AdEventReporter::LoadState::Failed);
        return;
    }
    // Set ahead of the failure report below, and also when there is no facade and no report
    // follows.
    AdEventReporter::SetFailureReason(error.message);
    if (kind == Kind::Simple) {
        SdkLog::LogWarning(kPlace,
                           "Admob Banner Failed to Load event received with message: " + error.message);
        if (sdk != nullptr) sdk->bannerBeingShown = false;
        if (sdk != nullptr)
            AdEventReporter::Admob(AdStatus::AdFailedToShow, AdFormats::Banner, sdk->Placeholder_Banner,
                                   sdk->banner_subPlaceholder);
        return;
    }
    SdkLog::LogWarning(kPlace,
                       "BigBannerHandleFailedToReceiveAd event received with message: " + error.message);
    if (sdk == nullptr) return;
    sdk->BigbannerBeingShown = false;
    AdEventReporter::Admob(AdStatus::AdFailedToShow, AdFormats::MedRect, sdk->Placeholder_BigBanner,
                           sdk->Bigbanner_subPlaceholder);
}

void AdmobBanners::OnOpened(Kind kind) {
    SdkLog::Log(kPlace, "BannerAd Clicked");
    std::shared_ptr<Placeholder> entry = banners::BannerEntry();
    const Yieldra* sdk = Yieldra::Current();
    if (kind == Kind::Simple) {
        // A missing banner entry counts as the rule being off.
        banners::ApplyClickRule(entry && entry->SimpleBanner.ShowOpenAdsAfterClick);
        if (sdk != nullptr)
            AdEventReporter::Admob(AdStatus::AdClick, AdFormats::Banner, sdk->Placeholder_Banner,
                                   sdk->banner_subPlaceholder);
    } else {
        // Only the big banner arrives here, because the second one does not subscribe to opened.
        banners::ApplyClickRule(entry && entry->MedRect.ShowOpenAdsAfterClick);
        if (sdk != nullptr)
            AdEventReporter::Admob(AdStatus::AdClick, AdFormats::MedRect, sdk->Placeholder_BigBanner,
                                   sdk->Bigbanner_subPlaceholder);
    }
}

void AdmobBanners::OnClosed(Kind kind) {
    (void)kind;
    SdkLog::Log(kPlace, "BannerHandleAdClosed event received");
}

void AdmobBanners::OnPaid(Kind kind, const platform::AdmobAdValue& value) {
    const Yieldra* sdk = Yieldra::Current();
    // Without a facade there are no placeholders to report under, so the payment is neither logged
    // nor reported.
    if (sdk == nullptr) return;
    if (kind == Kind::Big) {
        SdkLog::Log(kPlace, "onBigBannerAdPaid " + Money(value) + " " + value.currencyCode);
        AdEventReporter::Admob(AdStatus::AdPaid, AdFormats::MedRect, sdk->Placeholder_BigBanner,
                               sdk->Bigbanner_subPlaceholder, value);
        return;
    }
    // The second banner's payment counts as a standard banner's.
    SdkLog::Log(kPlace, "Banner " + Money(value) + " " + value.currencyCode);
    // The report gets the value itself; the text made by Money goes only to the log.
    AdEventReporter::Admob(AdStatus::AdPaid, AdFormats::Banner, sdk->Placeholder_Banner,
                           sdk->banner_subPlaceholder, value);
}
