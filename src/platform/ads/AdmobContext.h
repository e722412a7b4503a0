#pragma once
// What the AdMob simulation shares with the banner views and ads it hands out. Views and ads may outlive the
// simulation (their holder keeps them); once the simulation is gone `alive` is false and they do nothing.

#include <atomic>
#include <string>

#include "platform/Scenario.h"
#include "platform/ServiceRuntime.h"
#include "platform/ads/BannerBoard.h"
#include "platform/ads/FullScreenPresenter.h"

namespace platform {

struct AdmobContext {
    AdmobContext(ServiceRuntime& r, FullScreenPresenter& p, const Scenario::Admob& s, int widthDp)
        : runtime(r), presenter(p), script(s), screenWidthDp(widthDp) {}

    ServiceRuntime& runtime;
    FullScreenPresenter& presenter;
    const Scenario::Admob script;
    const int screenWidthDp;
    std::atomic<bool> alive{true};
    std::atomic<bool> raiseOnMainThread{false};
    std::atomic<int> lastId{0};
    // Where banner views show themselves to a front end (none: nowhere). Outlives the simulation's views
    // only while `alive`.
    std::atomic<BannerBoard*> board{nullptr};

    CallbackThread EventThread() const {
        return raiseOnMainThread.load() ? CallbackThread::Main : CallbackThread::Worker;
    }
    void Log(const char* call, const Args& args) { runtime.log().Write("admob", call, args); }
    std::string NextId(const char* prefix) { return std::string(prefix) + "-" + std::to_string(++lastId); }
};

}  // namespace platform
