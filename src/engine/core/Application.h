#pragma once
// Application: process-wide state and notifications (focus, pause, quit). Main-thread only.

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class RuntimePlatform {
    LinuxPlayer,
    WindowsPlayer,
    OSXPlayer,
    Android,
    IPhonePlayer,
    LinuxEditor,
    WindowsEditor,
    OSXEditor,
};

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// The kinds of log line a stack-trace policy is set for, and how much of the stack a front end that can
// capture one adds to such a line.
enum class LogType { Log, Warning, Error };
enum class StackTraceLogType { None, ScriptOnly, Full };

class Application {
public:
    static bool isFocused;
    static bool isPlaying;   // true while an Engine exists
    static bool isQuitting;  // set by Quit()
    static RuntimePlatform platform;
    static int targetFrameRate;  // frames per second for the real clock's pacing; <= 0: as fast as possible
    static NetworkReachability internetReachability;  // set by the platform simulation
    static std::string dataPath;
    static std::string persistentDataPath;
    static std::string version;
    static std::string productName;  // the game's name as the player sees it (notification titles)

    static bool isMobilePlatform() {
        return platform == RuntimePlatform::Android || platform == RuntimePlatform::IPhonePlayer;
    }

    // Asks the frame loop to stop after the current frame. At the end of that frame OnApplicationQuit reaches
    // every awoken component of an active object, then the quit listeners run (in the order added); after it
    // Engine::RunFrame returns false. A second call does nothing.
    static void Quit();
    // Listeners run once, at quit. Returns a token for RemoveQuitListener.
    static int AddQuitListener(std::function<void()> listener);
    static void RemoveQuitListener(int token);

    // Focus and pause changes from the front end or the scenario: isFocused changes at once;
    // OnApplicationFocus / OnApplicationPause reach every awoken component of an active object at the start
    // of the next frame. Setting the current value again delivers nothing.
    static void SetFocus(bool focused);
    static void SetPaused(bool paused);
    static bool isPaused();

    // The stack-trace policy per kind of log line (start value: Full for every kind). The engine log itself
    // writes no stack traces; a front end that captures them reads the policy.
    static void SetStackTraceLogType(LogType type, StackTraceLogType policy);
    static StackTraceLogType GetStackTraceLogType(LogType type);

    // Back to the start-up values, dropping listeners and queued notifications (tests).
    static void Reset();

private:
    friend class Engine;
    enum class EventKind { Focus, Pause };
    struct Event {
        EventKind kind;
        bool value;
    };
    static std::vector<Event> TakeEvents();
    static void RunQuitListeners();
};

}  // namespace engine
