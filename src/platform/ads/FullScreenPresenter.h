#pragma once
// Plays a shown full-screen ad of either network on the engine clock: opens it (the game loses focus, as it
// does when a real ad activity covers it), reports payment, click and reward at their scripted moments and
// closes it (focus comes back). One ad is on screen at a time; a second show fails.
//
// Headless, an ad closes by itself after its scripted duration. When a front end draws the ads
// (SetFrontEndDrawsAds(true)) it stays up, with its reward earned once the duration has passed, until the
// front end's close button calls Close(); closing earlier forfeits the reward. A duration of "never" keeps a
// headless ad up for good.
//
// The network's events are called on the thread given to Present, in this order: opened, [paid], [clicked],
// [reward], closed, [paid when scripted after the close]; or failedToShow alone.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ServiceRuntime.h"

namespace platform {

struct OnScreenAd {
    std::string network;  // "admob" or "max"
    std::string format;
    std::string adUnitId;
    double shownAt = 0.0;
    std::optional<double> duration;
    bool rewarded = false;
};

struct FullScreenScript {
    bool showOk = true;
    std::string showError;
    std::optional<double> duration = 5.0;
    bool reward = true;
    bool paidBeforeClose = true;
    bool click = false;
};

struct FullScreenEmitters {
    std::function<void()> opened;
    std::function<void()> paid;
    std::function<void()> clicked;
    std::function<void()> rewarded;  // empty for kinds without a reward
    std::function<void()> closed;
    std::function<void(const std::string& message)> failedToShow;
};

class FullScreenPresenter {
public:
    explicit FullScreenPresenter(ServiceRuntime& runtime);
    ~FullScreenPresenter();
    FullScreenPresenter(const FullScreenPresenter&) = delete;
    FullScreenPresenter& operator=(const FullScreenPresenter&) = delete;

    void SetFrontEndDrawsAds(bool frontEndDraws);
    bool frontEndDrawsAds() const;

    // `owner` is the simulation whose emitters these are (its tasks are cancelled with it).
    void Present(const void* owner, OnScreenAd ad, const FullScreenScript& script, CallbackThread thread,
                 FullScreenEmitters emitters);

    std::optional<OnScreenAd> Current() const;
    // True once the shown ad's duration has passed (the front end may show its close button as finished).
    bool CurrentElapsed() const;
    // The front end's close button (main thread). False when no ad is on screen.
    bool Close();

private:
    struct Session;
    void Elapsed(const std::shared_ptr<Session>& session);
    void Finish(const std::shared_ptr<Session>& session);  // mutex_ held

    ServiceRuntime& runtime_;
    mutable std::mutex mutex_;
    bool frontEndDraws_ = false;
    std::shared_ptr<Session> session_;
};

}  // namespace platform
