/*
 * Stands in for AdMob by logging each call and parking callbacks until the test decides the
 * outcome. Initialize and Load append to queues; CompleteInit empties the first, while
 * CompleteLoad and FailLoad take one entry at a time from the front of the second. The banner
 * views and ads that are handed out stay in `banners` and `ads`, so a test can inspect or drive
 * them later. Each of those objects has its own call log, separate from that of the network that
 * made it.
 */
#pragma once
// Recording fakes of AdMob: the network, its banner views and its full-screen ads. Answers are given by the
// test (CompleteInit, CompleteLoad, FailLoad) on the calling thread; events are raised through the Event
// members.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/platform/CallRecorder.h"
#include "platform/ads/IAdmob.h"

namespace platform::testing {

class FakeAdmobBannerView : public IAdmobBannerView, public CallRecorder {
public:
    FakeAdmobBannerView(std::string unit, AdmobAdSize s, AdmobAdPosition p)
        : adUnitId(std::move(unit)), size(s), position(p) {}

    // The log holds just the number of extras. The full request is in lastRequest, which the next
    // load overwrites.
    void LoadAd(const AdmobAdRequest& request) override {
        lastRequest = request;
        Record("LoadAd", {{"extras", request.extras.size()}});
    }
    void Show() override {
        visible = true;
        Record("Show");
    }
    void Hide() override {
        visible = false;
        Record("Hide");
    }
    void Destroy() override {
        destroyed = true;
        Record("Destroy");
    }
    std::optional<AdmobResponseInfo> GetResponseInfo() const override {
        Record("GetResponseInfo");
        return responseInfo;
    }

    const std::string adUnitId;
    const AdmobAdSize size;
    const AdmobAdPosition position;
    std::optional<AdmobAdRequest> lastRequest;
    // Empty until the test fills it, unlike the ad's, which starts with a made-up response.
    std::optional<AdmobResponseInfo> responseInfo;
    // Starts true, so a view counts as visible before Show is ever called; Hide is what turns it
    // off.
    bool visible = true;
    bool destroyed = false;
};

class FakeAdmobAd : public IAdmobFullScreenAd, public CallRecorder {
public:
    FakeAdmobAd(AdmobFullScreenFormat f, std::string unit) : kind(f), adUnitId(std::move(unit)) {}

    AdmobFullScreenFormat format() const override { return kind; }
    // Asking is logged as well, and the answer stays as the test set it: neither Show nor Destroy
    // changes canShow.
    bool CanShowAd() const override {
        Record("CanShowAd");
        return canShow;
    }
    void Show() override {
        Record("Show");
        ++shows;
    }
    // Logged under the same name as the plain Show, so Count("Show") covers both; the
    // withRewardCallback argument tells them apart. The callback is stored rather than run, since
    // showing an ad does not yet earn its reward.
    void Show(std::function<void(const AdmobReward&)> onUserEarnedReward) override {
        Record("Show", {{"withRewardCallback", true}});
        rewardCallback = std::move(onUserEarnedReward);
        ++shows;
    }
    void Destroy() override {
        Record("Destroy");
        destroyed = true;
    }
    std::optional<AdmobResponseInfo> GetResponseInfo() const override {
        Record("GetResponseInfo");
        return responseInfo;
    }
    // The user earned the reward of the last Show(callback).
    void EarnReward(AdmobReward reward = {}) {
        // The callback is not cleared, so a second call rewards again. After a plain Show on a
        // fresh ad there is none, and nothing happens.
        if (rewardCallback) rewardCallback(reward);
    }

    const AdmobFullScreenFormat kind;
    const std::string adUnitId;
    bool canShow = true;
    int shows = 0;
    bool destroyed = false;
    std::optional<AdmobResponseInfo> responseInfo = AdmobResponseInfo{"fake-response", "FakeAdapter"};
    std::function<void(const AdmobReward&)> rewardCallback;
};

class FakeAdmob : public IAdmob, public CallRecorder {
public:
    struct PendingLoad {
        AdmobFullScreenFormat format;
        std::string adUnitId;
        AdmobAdRequest request;
        AdmobLoadCallback callback;
    };

    // The three logged values are a readable summary; the whole configuration is kept for closer
    // checks.
    void SetRequestConfiguration(const AdmobRequestConfiguration& c) override {
        configuration = c;
        Record("SetRequestConfiguration", {{"tagForChildDirectedTreatment", c.tagForChildDirectedTreatment},
                                           {"tagForUnderAgeOfConsent", ToString(c.tagForUnderAgeOfConsent)},
                                           {"maxAdContentRating", ToString(c.maxAdContentRating)}});
    }
    void SetRaiseAdEventsOnMainThread(bool onMain) override {
        raiseOnMainThread = onMain;
        Record("SetRaiseAdEventsOnMainThread", {{"value", onMain}});
    }
    void Initialize(
        std::function<void(const std::optional<AdmobInitializationStatus>&)> onComplete) override {
        Record("Initialize");
        // Queued, not replaced: two calls before CompleteInit both get their answer.
        initCallbacks.push_back(std::move(onComplete));
    }
    std::shared_ptr<IAdmobBannerView> CreateBannerView(const std::string& adUnitId, const AdmobAdSize& size,
                                                       AdmobAdPosition position) override {
        Record("CreateBannerView", {{"adUnitId", adUnitId}, {"position", ToString(position)}});
        auto view = std::make_shared<FakeAdmobBannerView>(adUnitId, size, position);
        // Shared ownership keeps the view alive for the test even after the code under test lets
        // go of it.
        banners.push_back(view);
        return view;
    }
    // Logged under a shorter name than the method's, and that is the one to pass to Count or Last.
    AdmobAdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) override {
        Record("GetAnchoredAdaptiveBannerAdSize", {{"width", width}});
        // kFullWidth is a marker rather than a width, so it is swapped for the pretend screen's
        // width before the height is worked out.
        int w = width == AdmobAdSize::kFullWidth ? screenWidthDp : width;
        // Height is 15% of the width in whole numbers, held between 50 and 90. Width 400 gives 60,
        // 320 gives 48 and is raised to 50, and the default 732 gives 109 and is cut to 90.
        return {w, std::clamp(w * 15 / 100, 50, 90), AdmobAdSize::Type::AnchoredAdaptive};
    }
    void Load(AdmobFullScreenFormat format, const std::string& adUnitId, const AdmobAdRequest& request,
              AdmobLoadCallback onLoaded) override {
        Record("Load", {{"format", ToString(format)}, {"adUnitId", adUnitId}, {"npa", request.Extra("npa")}});
        loads.push_back({format, adUnitId, request, std::move(onLoaded)});
    }

    // Answers every pending initialisation.
    void CompleteInit(bool ok = true) {
        // The queue is emptied before the callbacks run, so one that calls Initialize again waits
        // for the next CompleteInit instead of growing the list being walked. With ok false they
        // receive an empty status.
        auto callbacks = std::move(initCallbacks);
        initCallbacks.clear();
        std::optional<AdmobInitializationStatus> status;
        if (ok) status = AdmobInitializationStatus{};
        for (auto& cb : callbacks)
            if (cb) cb(status);
    }
    // Answers the oldest pending load with an ad.
    std::shared_ptr<FakeAdmobAd> CompleteLoad() {
        if (loads.empty()) return nullptr;
        // Taken out of the queue before its callback runs, because that callback may call Load
        // again and so change `loads`. With loads A and B pending, the first call answers A and
        // the next B.
        PendingLoad load = std::move(loads.front());
        loads.erase(loads.begin());
        auto ad = std::make_shared<FakeAdmobAd>(load.format, load.adUnitId);
        // Stored before the callback, so the ad can already be found in `ads` while the callback
        // runs.
        ads.push_back(ad);
        if (load.callback) load.callback(ad, std::nullopt);
        return ad;
    }
    // Answers the oldest pending load with an error.
    void FailLoad(std::string message = "No fill", int code = 3) {
        // With nothing pending the call does nothing, so a test that expects a load should check
        // `loads` first.
        if (loads.empty()) return;
        PendingLoad load = std::move(loads.front());
        loads.erase(loads.begin());
        if (load.callback) load.callback(nullptr, AdmobAdError{code, std::move(message)});
    }

    std::optional<AdmobRequestConfiguration> configuration;
    bool raiseOnMainThread = false;
    int screenWidthDp = 732;
    std::vector<std::function<void(const std::optional<AdmobInitializationStatus>&)>> initCallbacks;
    std::vector<PendingLoad> loads;
    std::vector<std::shared_ptr<FakeAdmobBannerView>> banners;
    std::vector<std::shared_ptr<FakeAdmobAd>> ads;
};

}  // namespace platform::testing
