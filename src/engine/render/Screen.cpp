/*
 * Keeps one process-wide model of the screen and hands it out through static getters and setters.
 * SetResolution is the central path: it checks the size, stores it, then tells the listeners;
 * SetFullScreen goes through it too, while the setters for orientation, dpi, sleep timeout and
 * display size notify nobody. There is no lock around the shared state, so calls must stay on one
 * thread.
 */
#include "engine/render/Screen.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/ResetHooks.h"
#include "engine/log/Debug.h"

namespace engine {

namespace {

struct ScreenState {
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    float dpi = 96.0f;
    int sleepTimeout = Screen::kSystemSetting;
    Resolution display{1920, 1080, 60};
    std::vector<std::pair<int, Screen::ResolutionListener>> listeners;
    int nextToken = 1;
};

ScreenState& State() {
    // Built on first use, so code running during static initialisation can already call Screen.
    static ScreenState state;
    return state;
}

}  // namespace

int Screen::width() {
    return State().width;
}
int Screen::height() {
    return State().height;
}
bool Screen::fullScreen() {
    return State().fullScreen;
}

void Screen::SetFullScreen(bool fullScreen) {
    // The stored size has already passed the range check, so this call is not refused, and
    // listeners hear the mode change.
    SetResolution(State().width, State().height, fullScreen);
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    // Both ends are allowed: 1 and 16384 pass, 0 and 16385 are refused.
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) {
        Debug::LogWarning("Screen.SetResolution: " + std::to_string(width) + "x" + std::to_string(height) +
                          " is not a usable size; the resolution stays " + std::to_string(State().width) +
                          "x" + std::to_string(State().height));
        return;
    }
    ScreenState& s = State();
    // Stored before the listeners run, so one that calls width() or height() sees the new size.
    s.width = width;
    s.height = height;
    s.fullScreen = fullScreen;
    // Copy: a listener may add or remove listeners.
    const auto listeners = s.listeners;
    // Because of the copy, a listener added during this round first hears the next call, and one
    // removed during it may still be called once.
    for (const auto& [token, listener] : listeners)
        if (listener) listener(width, height, fullScreen);
}

int Screen::sleepTimeout() {
    return State().sleepTimeout;
}
void Screen::SetSleepTimeout(int timeout) {
    State().sleepTimeout = timeout;
}

ScreenOrientation Screen::orientation() {
    return State().orientation;
}
void Screen::SetOrientation(ScreenOrientation orientation) {
    State().orientation = orientation;
}

bool Screen::isLandscape() {
    const auto o = State().orientation;
    // With AutoRotation the shape decides and a square counts as landscape: 1280x720 and 800x800
    // give true, 720x1280 gives false.
    return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight ||
           (o == ScreenOrientation::AutoRotation && State().width >= State().height);
}

float Screen::dpi() {
    return State().dpi;
}
void Screen::SetDpi(float dpi) {
    // Zero, negative and NaN values fail the comparison and leave the old value without a warning.
    if (dpi > 0.0f) State().dpi = dpi;
}

Resolution Screen::currentResolution() {
    return State().display;
}

void Screen::SetDisplayResolution(const Resolution& resolution) {
    // The refresh rate is stored unchecked; only the size is held to the limits.
    if (resolution.width < 1 || resolution.height < 1 || resolution.width > kMaxSize ||
        resolution.height > kMaxSize) {
        Debug::LogWarning("Screen: display size " + std::to_string(resolution.width) + "x" +
                          std::to_string(resolution.height) + " ignored");
        return;
    }
    State().display = resolution;
}

int Screen::AddResolutionListener(ResolutionListener listener) {
    ScreenState& s = State();
    // Numbers count up from 1 and are not reused on removal. Reset starts them again, so a token
    // from before a Reset must not be used after it.
    const int token = s.nextToken++;
    s.listeners.emplace_back(token, std::move(listener));
    return token;
}

void Screen::RemoveResolutionListener(int token) {
    auto& l = State().listeners;
    for (auto it = l.begin(); it != l.end(); ++it) {
        if (it->first == token) {
            // Erasing invalidates the iterator, so the loop must end here. An unknown token falls
            // through and changes nothing.
            l.erase(it);
            return;
        }
    }
}

void Screen::Reset() {
    State() = ScreenState{};
}

// Back to the defaults between test worlds (engine/core/ResetHooks.h).
const ResetHooks::Registrar kResetHook("Screen", &Screen::Reset);

}  // namespace engine
