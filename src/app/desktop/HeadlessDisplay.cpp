#include "app/desktop/HeadlessDisplay.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace desktop {

namespace {

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The X socket of display ":n" once the server listens.
std::string SocketPath(int n) {
    return "/tmp/.X11-unix/X" + std::to_string(n);
}
std::string LockPath(int n) {
    return "/tmp/.X" + std::to_string(n) + "-lock";
}

bool ExistingDisplayUsable() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') return false;
    // ":n" or ":n.s" on this machine: its socket must exist; anything else (remote, forwarded) is trusted.
    std::string d(display);
    if (d.size() > 1 && d[0] == ':') {
        const std::string number =
            d.substr(1, d.find('.') == std::string::npos ? std::string::npos : d.find('.') - 1);
        return FileExists("/tmp/.X11-unix/X" + number);
    }
    return true;
}

}  // namespace

HeadlessDisplay::~HeadlessDisplay() {
    Stop();
}

std::string HeadlessDisplay::FindXvfb() {
    for (const char* candidate : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb", "/bin/Xvfb"}) {
        if (::access(candidate, X_OK) == 0) return candidate;
    }
    return "";
}

bool HeadlessDisplay::Start(std::string& error) {
    if (pid_ > 0) return true;
    if (ExistingDisplayUsable()) {
        display_ = std::getenv("DISPLAY");
        return true;
    }
    const std::string xvfb = FindXvfb();
    if (xvfb.empty()) {
        error = "no display and Xvfb is not installed (scripts/setup installs the xvfb package)";
        return false;
    }
    // A display number no other server holds: neither its lock file nor its socket exists. Two processes
    // may pick the same number at once; the loser's server exits at start-up and it tries the next one.
    int number = 90 + static_cast<int>(::getpid() % 200);
    std::string name;
    for (int attempt = 0; attempt < 8; ++attempt, ++number) {
        while (number < 1000 && (FileExists(LockPath(number)) || FileExists(SocketPath(number)))) ++number;
        if (number >= 1000) break;
        name = ":" + std::to_string(number);
        const pid_t child = ::fork();
        if (child < 0) {
            error = "cannot start Xvfb (fork failed)";
            return false;
        }
        if (child == 0) {
            // The server goes with this process, even when it dies without cleaning up.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            // Quiet child: the server's own chatter would clutter test and autoplay output.
            if (FILE* devnull = std::fopen("/dev/null", "w")) {
                ::dup2(fileno(devnull), STDOUT_FILENO);
                ::dup2(fileno(devnull), STDERR_FILENO);
            }
            ::execl(xvfb.c_str(), xvfb.c_str(), name.c_str(), "-screen", "0", "1920x1080x24", "-nolisten",
                    "tcp", "-noreset", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        pid_ = child;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        bool exited = false;
        while (!FileExists(SocketPath(number))) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                exited = true;
                break;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                Stop();
                error = "Xvfb " + name + " did not come up within 10 seconds";
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!exited) break;
        error = "Xvfb " + name + " exited at start-up";
    }
    if (pid_ <= 0) {
        if (error.empty()) error = "no free X display number for Xvfb";
        return false;
    }
    error.clear();
    if (const char* old = std::getenv("DISPLAY")) {
        hadPrevious_ = true;
        previous_ = old;
    }
    display_ = name;
    ::setenv("DISPLAY", name.c_str(), 1);
    return true;
}

void HeadlessDisplay::Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    for (int i = 0; i < 200; ++i) {
        if (::waitpid(pid_, &status, WNOHANG) == pid_) break;
        if (i == 199) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
    if (hadPrevious_) {
        ::setenv("DISPLAY", previous_.c_str(), 1);
    } else {
        ::unsetenv("DISPLAY");
    }
    hadPrevious_ = false;
    display_.clear();
}

}  // namespace desktop
