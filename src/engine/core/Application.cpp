/*
 * Holds the process-wide application state: plain public statics for simple values, and a
 * file-local AppState for the listeners, pause flag and stack-trace policies. The focus and pause
 * setters change their value at once and queue an event, which TakeEvents later hands over in
 * order and clears. Quit only raises a flag; running the listeners is a separate step.
 */
#include "engine/core/Application.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/log/Debug.h"

namespace engine {

bool Application::isFocused = true;
bool Application::isPlaying = false;
bool Application::isQuitting = false;
RuntimePlatform Application::platform = RuntimePlatform::LinuxPlayer;
int Application::targetFrameRate = -1;
NetworkReachability Application::internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
std::string Application::dataPath;
std::string Application::persistentDataPath;
std::string Application::version = "0.1.0";
std::string Application::productName = "Ruzo";

namespace {

struct AppState {
    std::vector<std::pair<int, std::function<void()>>> quitListeners;
    int nextToken = 0;
    bool paused = false;
    StackTraceLogType stackTraces[3] = {StackTraceLogType::Full, StackTraceLogType::Full,
                                        StackTraceLogType::Full};
};

AppState& State() {
    static AppState state;
    return state;
}

// Queued notifications: (0 focus | 1 pause, value).
std::vector<std::pair<int, bool>>& Pending() {
    static std::vector<std::pair<int, bool>> pending;
    return pending;
}

}  // namespace

void Application::Quit() {
    if (isQuitting) return;
    isQuitting = true;
}

int Application::AddQuitListener(std::function<void()> listener) {
    if (!listener) return 0;
    AppState& s = State();
    // Counting up before use makes the first token 1, which leaves 0 to mean that an empty
    // listener was refused.
    const int token = ++s.nextToken;
    s.quitListeners.push_back({token, std::move(listener)});
    return token;
}

void Application::RemoveQuitListener(int token) {
    auto& l = State().quitListeners;
    l.erase(std::remove_if(l.begin(), l.end(), [&](auto& p) { return p.first == token; }), l.end());
}

void Application::RunQuitListeners() {
    // The list is moved out first, so a listener may add or remove others without disturbing this
    // loop. One added meanwhile lands in the emptied list and does not run in this pass; removing
    // one already taken out has no effect.
    auto listeners = std::move(State().quitListeners);
    State().quitListeners.clear();
    for (auto& [token, fn] : listeners) {
        try {
            fn();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Exception in a quit listener: ") + e.what());
        } catch (...) {
            Debug::LogError("Exception in a quit listener");
        }
    }
}

void Application::SetFocus(bool focused) {
    if (isFocused == focused) return;
    isFocused = focused;
    // Changes are queued, not merged: losing and regaining focus before TakeEvents yields two
    // events, false then true.
    Pending().push_back({0, focused});
}

void Application::SetPaused(bool paused) {
    AppState& s = State();
    if (s.paused == paused) return;
    s.paused = paused;
    Pending().push_back({1, paused});
}

bool Application::isPaused() {
    return State().paused;
}

std::vector<Application::Event> Application::TakeEvents() {
    std::vector<Event> out;
    for (auto& [kind, value] : Pending())
        out.push_back(Event{kind == 0 ? EventKind::Focus : EventKind::Pause, value});
    Pending().clear();
    return out;
}

void Application::SetStackTraceLogType(LogType type, StackTraceLogType policy) {
    // The enumerator's value is the index, so the array needs one entry per LogType.
    State().stackTraces[static_cast<int>(type)] = policy;
}

StackTraceLogType Application::GetStackTraceLogType(LogType type) {
    return State().stackTraces[static_cast<int>(type)];
}

void Application::Reset() {
    isFocused = true;
    isPlaying = false;
    isQuitting = false;
    platform = RuntimePlatform::LinuxPlayer;
    targetFrameRate = -1;
    internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    dataPath.clear();
    persistentDataPath.clear();
    version = "0.1.0";
    productName = "Ruzo";
    // Token counting also restarts at 1, so a token kept from before may match a listener added
    // later.
    State() = AppState{};
    Pending().clear();
}

}  // namespace engine
