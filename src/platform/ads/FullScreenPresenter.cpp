/*
 * Runs one full-screen show at a time as a chain of tasks on the runtime. Present checks the
 * script, stores a session in session_ and posts the opening events; the duration task then
 * reaches Elapsed, which posts the reward and, headless, goes on to Finish, while Close goes to
 * Finish directly. The opening and closing events have zero delay, so their order rests on the
 * order of posting. mutex_ is held while posting, so Post must queue tasks and not run them in
 * place.
 */
#include "platform/ads/FullScreenPresenter.h"

namespace platform {

struct FullScreenPresenter::Session {
    const void* owner = nullptr;
    OnScreenAd ad;
    FullScreenScript script;
    CallbackThread thread = CallbackThread::Worker;
    FullScreenEmitters emitters;
    std::vector<ServiceRuntime::TaskId> pending;
    bool elapsed = false;
};

FullScreenPresenter::FullScreenPresenter(ServiceRuntime& runtime) : runtime_(runtime) {}

FullScreenPresenter::~FullScreenPresenter() {
    runtime_.CancelOwner(this);
}

void FullScreenPresenter::SetFrontEndDrawsAds(bool frontEndDraws) {
    std::lock_guard<std::mutex> lock(mutex_);
    frontEndDraws_ = frontEndDraws;
}

bool FullScreenPresenter::frontEndDrawsAds() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return frontEndDraws_;
}

void FullScreenPresenter::Present(const void* owner, OnScreenAd ad, const FullScreenScript& script,
                                  CallbackThread thread, FullScreenEmitters emitters) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto fail = [&](const std::string& message) {
        // Copied out because the task runs after Present has returned and its parameters are gone.
        auto failed = emitters.failedToShow;
        runtime_.Post(owner, 0.0, thread, [failed, message] {
            if (failed) failed(message);
        });
    };
    // Checked before the busy test, so a show scripted to fail reports its own error even while
    // another ad is up.
    if (!script.showOk) {
        fail(script.showError.empty() ? std::string("The ad failed to show.") : script.showError);
        return;
    }
    if (session_) {
        fail("Another full-screen ad is already showing.");
        return;
    }
    auto s = std::make_shared<Session>();
    s->owner = owner;
    ad.shownAt = runtime_.Now();
    ad.duration = script.duration;
    // Has to be read before emitters is moved from below.
    ad.rewarded = static_cast<bool>(emitters.rewarded);
    s->ad = ad;
    s->script = script;
    s->thread = thread;
    s->emitters = std::move(emitters);
    session_ = s;

    // Posted under the presenter rather than owner, so cancelling the owner's tasks leaves the
    // focus changes queued.
    runtime_.Post(this, 0.0, CallbackThread::Main,
                  [this] { runtime_.app().SetFocus(false, "fullScreenAd"); });
    auto opened = s->emitters.opened;
    runtime_.Post(owner, 0.0, thread, [opened] {
        if (opened) opened();
    });
    if (script.paidBeforeClose) {
        auto paid = s->emitters.paid;
        runtime_.Post(owner, 0.0, thread, [paid] {
            if (paid) paid();
        });
    }
    if (script.click) {
        auto clicked = s->emitters.clicked;
        // Half way through the ad: a 5 s duration clicks at 2.5 s, an endless ad at 1 s. Kept in
        // pending so that an earlier close cancels it.
        double at = script.duration ? *script.duration / 2.0 : 1.0;
        s->pending.push_back(runtime_.Post(owner, at, thread, [clicked] {
            if (clicked) clicked();
        }));
    }
    if (script.duration) {
        std::weak_ptr<Session> weak = s;
        s->pending.push_back(runtime_.Post(owner, *script.duration, CallbackThread::Main, [this, weak] {
            if (auto session = weak.lock()) Elapsed(session);
        }));
    }
}

void FullScreenPresenter::Elapsed(const std::shared_ptr<Session>& s) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Close may have finished this session between the weak lock and taking mutex_; a new ad could
    // even be showing by now.
    if (session_ != s) return;
    s->elapsed = true;
    if (s->emitters.rewarded && s->script.reward) {
        auto rewarded = s->emitters.rewarded;
        runtime_.Post(s->owner, 0.0, s->thread, [rewarded] { rewarded(); });
    }
    if (!frontEndDraws_) Finish(s);
}

void FullScreenPresenter::Finish(const std::shared_ptr<Session>& s) {
    session_.reset();
    for (auto id : s->pending) runtime_.Cancel(id);
    s->pending.clear();
    auto closed = s->emitters.closed;
    runtime_.Post(s->owner, 0.0, s->thread, [closed] {
        if (closed) closed();
    });
    if (!s->script.paidBeforeClose) {
        auto paid = s->emitters.paid;
        runtime_.Post(s->owner, 0.0, s->thread, [paid] {
            if (paid) paid();
        });
    }
    runtime_.Post(this, 0.0, CallbackThread::Main, [this] { runtime_.app().SetFocus(true, "fullScreenAd"); });
}

std::optional<OnScreenAd> FullScreenPresenter::Current() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!session_) return std::nullopt;
    return session_->ad;
}

bool FullScreenPresenter::CurrentElapsed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return session_ && session_->elapsed;
}

bool FullScreenPresenter::Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!session_) return false;
    // The copy keeps the session alive: Finish resets session_, which would empty its own argument
    // if it were passed directly.
    auto s = session_;
    Finish(s);
    return true;
}

}  // namespace platform
