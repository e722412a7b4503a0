#pragma once
// AdmobBanners: the three AdMob banners: the standard banner (fixed size or adaptive, optionally
// collapsible), the big banner (medium rectangle) and the second banner. The facade (Yieldra::ShowBanner and
// friends) checks each request and queues these calls on the main thread.
//
// Each kind has one view at a time. A request shows the existing view again when it was made at the same
// position and size and has not failed to load; otherwise the old view is destroyed and a new one is
// created, loaded and reported (AdRequest). So a banner that failed to load is built anew by the next
// request, and a banner asked for at another place moves there.
//
// Bookkeeping on the SDK object: a hide request flag (bannerHideCallSent, bigBannerHideCallSent) means the
// game asked to hide that kind; a banner that finishes loading while its flag is set is hidden at once.
// bannerBeingShown / BigbannerBeingShown say that a loaded banner of that kind is on screen.
//
// Events (loaded, load failed, opened = the user clicked, closed, paid) are reported through
// AdEventReporter with the placement the SDK stored for the kind; a click pauses app-open ads or lets one
// greet the user on return, as the entry's ShowOpenAdsAfterClick says.
//
// One instance lives in the splash scene: the first one created becomes Instance, a later one destroys its
// own object. Main thread only: the views' events reach it through MainThreadDispatcher.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "platform/ads/AdmobTypes.h"
#include "platform/ads/IAdmobBannerView.h"
#include "sdk/analytics/AnalyticsEnums.h"

class AdmobBanners : public engine::Component {
public:
    static constexpr std::string_view kPlace = "AdmobBanner";

    static AdmobBanners* Instance();

    std::shared_ptr<platform::IAdmobBannerView> SimplebannerView;
    std::shared_ptr<platform::IAdmobBannerView> BigBannerView;
    std::shared_ptr<platform::IAdmobBannerView> DoubleBannerView;
    platform::AdmobAdRequest SimpleBannerRequest;
    platform::AdmobAdRequest BigBannerRequest;
    platform::AdmobAdRequest DoubleBannerRequest;
    bool AreExpandableBanner = false;  // collapsible banners allowed (placement document, remote settings)

    // The standard banner. True when a new banner was created (the facade then reports the show request).
    bool ShowBanner(platform::AdmobAdSize size, int position, bool collapsible, bool adaptive);
    void showBigBanner(int position);
    void showDoubleBanner(platform::AdmobAdSize size, int position);
    void hideBanner();
    void hideBigBanner();
    void hideDoubleBanner();

    // Store into the SDK object's AdMob size and position fields.
    void setAdmobSizeAndPositionForBanners(platform::AdmobAdSize size, int position);
    void setAdmobSizeAndPositionForDoubleBanners(platform::AdmobAdSize size, int position);
    void setBigBannerPosition(int position);

    // What each view is doing (the SDK inspector reads it).
    enum class ViewState { None, Loading, Loaded, Failed };
    ViewState simpleBannerState() const { return simple_.state; }
    ViewState bigBannerState() const { return big_.state; }
    ViewState doubleBannerState() const { return second_.state; }
    static const char* ToString(ViewState state);

    void Awake() override;
    void OnDestroy() override;

private:
    enum class Kind { Simple, Big, Second };
    // The bookkeeping of one view: what it was created with and what became of its load.
    struct Slot {
        int position = -1;
        platform::AdmobAdSize requestedSize;
        ViewState state = ViewState::None;
        int generation = 0;  // events of an older view are ignored
        std::vector<std::function<void()>> unsubscribe;
    };

    Slot& SlotOf(Kind kind);
    std::shared_ptr<platform::IAdmobBannerView>& ViewOf(Kind kind);
    // Destroys the kind's view (its handlers dropped first).
    void DropView(Kind kind);
    // Creates, subscribes and loads a new view of `kind`.
    void CreateView(Kind kind, const std::string& adUnitId, platform::AdmobAdSize size, int position,
                    platform::AdmobAdRequest request);
    // Shows the kind's view again when it was made at `position` (and `size`) and has not failed.
    bool ReuseView(Kind kind, int position, const platform::AdmobAdSize* size);

    void OnLoaded(Kind kind);
    void OnLoadFailed(Kind kind, const platform::AdmobAdError& error);
    void OnOpened(Kind kind);
    void OnClosed(Kind kind);
    void OnPaid(Kind kind, const platform::AdmobAdValue& value);

    static engine::Ref<AdmobBanners> instance_;
    bool duplicate_ = false;
    Slot simple_;
    Slot big_;
    Slot second_;
    int generations_ = 0;
};
