#pragma once
// A display for drawing when the process has none: a private Xvfb server (when the program is installed)
// that this object starts on a free display number and stops again when destroyed. Used by the screenshot
// runner as a fallback and by the window tests.
//
// Start() leaves DISPLAY alone when one is already set and reachable. Otherwise it starts Xvfb, waits (up to
// a few seconds) for its socket, and points DISPLAY at it; the previous value comes back on Stop(). Only the
// server started here is ever stopped. Main thread only; one at a time per process.

#include <sys/types.h>
#include <string>

namespace desktop {

class HeadlessDisplay {
public:
    HeadlessDisplay() = default;
    ~HeadlessDisplay();
    HeadlessDisplay(const HeadlessDisplay&) = delete;
    HeadlessDisplay& operator=(const HeadlessDisplay&) = delete;

    // True when a display is usable afterwards (an existing one or a started server). `error` says why not.
    bool Start(std::string& error);
    void Stop();

    // True when this object started the server now running.
    bool startedServer() const { return pid_ > 0; }
    const std::string& display() const { return display_; }

    // The Xvfb program, or "" when it is not installed.
    static std::string FindXvfb();

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string previous_;
    bool hadPrevious_ = false;
};

}  // namespace desktop
