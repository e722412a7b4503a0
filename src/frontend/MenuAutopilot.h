#pragma once
// MenuAutopilot: plays a scripted user of the menus for headless runs (`ruzo autoplay`), through the input
// devices only: it clicks the mouse on the screen rectangle of a widget found by its object name, presses
// keys and types text on a ScriptedInputDevice, so the menu sees what a player's mouse and keyboard would
// give it. The script starts once the main menu is up (MainMenuManager::Instance exists), and its steps run
// one after another:
//
//   {"name": "menu-tour", "menu": true, "steps": [
//     {"do": "wait", "seconds": 1.0},                           real seconds
//     {"do": "click", "target": "DailyReward_Day1", "timeout": 5},  an active object by name or path; waits
//                                                               until it is shown and can be pressed
//     {"do": "key", "key": "DownArrow"},                        one tap; key codes by name
//     {"do": "type", "text": "Ada"},
//     {"do": "drag", "target": "CharacterList", "dy": -76},     a mouse drag from the object's centre, "dy"
//                                                               in its canvas's units (any screen size)
//     {"do": "waitFor", "target": "Panel_Characters", "active": true, "timeout": 10},
//     {"do": "waitScene", "scene": "RuzoGameplay", "timeout": 30},  any of "scene" | "scenes": [...]
//     {"do": "screenshot", "name": "daily-reward"}]}            asks the run for a picture now
//
// Any step may carry "ifShown": "<object>" or "ifHidden": "<object>": it runs only when that object is (or is
// not) shown as the step comes up, and is skipped otherwise (say, choose another character when a video did
// not unlock the one asked for). A click or wait that runs out of time is logged as a warning and the script
// goes on with the next step.
// Every step's start, end and outcome go into the timeline of the end report. A bad script is refused with a
// clear error (LoadScript returns false) and nothing is played. The autopilot's object survives scene loads
// (the script may wait for the gameplay scene). Times are unscaled seconds. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/input/KeyCode.h"

namespace engine {
class GameObject;
class ScriptedInputDevice;
}  // namespace engine

class MenuAutopilot : public engine::Component {
public:
    enum class StepKind { Wait, Click, Key, Type, Drag, WaitFor, WaitScene, Screenshot };
    struct Step {
        StepKind kind = StepKind::Wait;
        float seconds = 0.0f;  // wait
        float timeout = 10.0f;
        std::string target;                           // click, drag, waitFor
        bool active = true;                           // waitFor
        engine::KeyCode key = engine::KeyCode::None;  // key
        std::string text;                             // type, screenshot name
        std::vector<std::string> scenes;              // waitScene
        float dy = 0.0f;                              // drag, canvas units
        int frames = 12;                              // drag
        std::string ifShown;                          // run only when this object is shown
        std::string ifHidden;                         // run only when this object is not shown
    };
    struct Record {
        std::string what;
        double startedAt = 0.0;
        double endedAt = 0.0;
        std::string outcome;  // "done", "timeout", "skipped"
    };
    using ScreenshotHook = std::function<void(const std::string& name)>;

    MenuAutopilot();
    ~MenuAutopilot() override;

    // True for a script written for this autopilot (its top level has "menu": true).
    static bool IsMenuScript(std::string_view text);
    bool LoadScript(std::string_view text, std::string* error = nullptr);
    bool LoadScriptFile(const std::string& path, std::string* error = nullptr);
    // A new autopilot on an object that survives scene loads, playing the script file at `path`; nullptr
    // (with `error`) when it cannot be read. Needs a running engine with an input system.
    static MenuAutopilot* Spawn(const std::string& path, std::string* error = nullptr);

    // Where "screenshot" steps go (the autoplay runner takes the picture after the frame); without a hook
    // they are only noted.
    static void SetScreenshotHook(ScreenshotHook hook);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    std::size_t stepCount() const { return steps_.size(); }
    std::size_t stepsDone() const { return current_; }
    bool started() const { return started_; }
    bool finished() const { return started_ && current_ >= steps_.size(); }
    const std::vector<Record>& timeline() const { return timeline_; }
    nlohmann::ordered_json ToJson() const;
    // The live autopilot, if any.
    static MenuAutopilot* Current();

private:
    void BeginStep();
    // Runs the current step this frame; true when it is over (outcome set).
    bool RunStep(const char** outcome);
    void EndStep(const char* outcome);
    static engine::GameObject* Target(const std::string& name, bool needInteractable);

    std::unique_ptr<engine::ScriptedInputDevice> device_;
    std::string name_ = "menu";
    std::vector<Step> steps_;
    std::vector<Record> timeline_;
    std::size_t current_ = 0;
    bool started_ = false;
    bool stepRunning_ = false;
    bool acted_ = false;  // the step's input was scheduled
    bool skip_ = false;   // the step's condition does not hold
    double startTime_ = 0.0;
    double stepStart_ = 0.0;
};
