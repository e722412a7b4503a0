#pragma once
// A fake of the menu's door to the SDK: it keeps every request, and the test decides which rewarded video
// completes. Installed for its lifetime.

#include <functional>
#include <string>
#include <vector>

#include "frontend/MenuSdk.h"

namespace ruzo::test {

class FakeMenuSdk : public MenuSdk {
public:
    struct Request {
        Placeholders placement;
        std::string subPlacement;
        std::function<void()> completed;  // rewarded videos only
    };

    FakeMenuSdk() { MenuSdk::Install(this); }
    ~FakeMenuSdk() override { MenuSdk::Install(nullptr); }
    FakeMenuSdk(const FakeMenuSdk&) = delete;
    FakeMenuSdk& operator=(const FakeMenuSdk&) = delete;

    void OpenFacadeAndShowBanner() override { ++opened; }
    void ShowRewardedVideo(Placeholders placement, const std::string& subPlacement,
                           std::function<void()> completed) override {
        videos.push_back({placement, subPlacement, std::move(completed)});
    }
    void ShowInterstitial(Placeholders placement, const std::string& subPlacement) override {
        interstitials.push_back({placement, subPlacement, nullptr});
    }
    void LogEvent(const std::string& eventName) override { events.push_back(eventName); }
    bool NoInternetDialogShown() override { return dialogShown; }

    // Completes the last video asked for (as the SDK does after the ad closed).
    void CompleteLastVideo() {
        if (!videos.empty() && videos.back().completed) videos.back().completed();
    }

    int opened = 0;
    bool dialogShown = false;
    std::vector<Request> videos;
    std::vector<Request> interstitials;
    std::vector<std::string> events;
};

}  // namespace ruzo::test
