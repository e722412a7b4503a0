#pragma once
// PlayerAutopilot: plays a scripted player for headless runs (`ruzo autoplay`) and demonstrations. It reads
// an autoplay script and drives a ScriptedInputDevice frame by frame, so the game sees ordinary keyboard,
// mouse and stick input. The script starts once a live player (HeroController::instance) exists, and its
// steps run one after another:
//
//   {"name": "playground-tour", "steps": [
//     {"do": "wait", "seconds": 1.0},                          seconds
//     {"do": "walkTo", "x": 0, "z": 8, "within": 0.5, "timeout": 10, "sprint": false},
//     {"do": "tap", "key": "Space"},                           one frame; key codes by name ("E", "Mouse0")
//     {"do": "hold", "key": "Mouse0", "seconds": 0.2},
//     {"do": "press", "key": "Mouse1"}, {"do": "release", "key": "Mouse1"},    down until released
//     {"do": "click", "target": "Button_Resume"}]}          the mouse (or a finger) on a shown UI object
//
// Times are the player's seconds (unscaled): they run on while the game is paused, so a script can wait on
// a pause panel and press its buttons. A click goes to the centre of the active object of that name (a
// button of the HUD, say) with the left mouse button under keyboard and mouse, with a finger under the
// mobile scheme; a click on something not shown ends its step as "missing" (logged).
//
// walkTo steers with the gamepad's left stick towards the point (x, z) on the ground, relative to the main
// camera's yaw, and ends within `within` metres or after `timeout` seconds (logged); with "sprint" it holds
// the sprint key meanwhile. driveTo drives the vehicle the player is in (the HUD's CurrentPlayer) towards
// (x, z) with the keyboard: W (or S to brake) to hold about `speed` km/h (default 40), A or D to turn towards
// the point; it ends within `within` metres (default 4) or after `timeout` seconds. aimAt turns the view with
// the mouse until a shot from the pistol in the hand would fly through the point (x, y, z): the camera's
// centre line parallel to the line from the muzzle to the point (from the camera itself without a pistol);
// it ends once that is within `within` degrees (default 1) or after `timeout` seconds (default 3). aimAt
// moves the mouse, so it needs the keyboard-and-mouse scheme (under the mobile scheme it times out).
// shootAt keeps aiming so for `seconds` and holds the fire button down while the aim is on the point
// (within twice `within`), as a player tracking a target does; the button is let go at the end.
// fight goes for the nearest live character tagged `tag` ("Enemy" by default; an object of that tag with a
// Human whose Health is above 0) within `range` metres (default 30) of the player: it walks (or, with
// "sprint", runs) to it, turning the view towards it with the mouse (keyboard-and-mouse scheme), and, once
// within `within` metres (default 1.4), swings with the fire button at most
// every 0.6 s; it ends after `seconds` (default 20), when nobody is left in range, or after `hits` blows that
// landed (0: no limit).
// goTo finds the way to (x, z) on the walkable mesh and follows it, as a player who knows the city does: on
// foot it walks (or, with "sprint", runs) from corner to corner of the path; in a car or on a bike it drives
// the path over the roads and crossings (the keys of driveTo, at about `speed` km/h). It looks for the way
// again every few seconds, and when it makes no headway it jumps (on foot) or backs up and turns (in a
// vehicle); a vehicle that waits behind another for long goes round it. It ends within `within` metres
// (default 1.5 on foot, 5 in a vehicle) or after `timeout` seconds (default 60).
//
// Any step may carry a "label" (what it is for: "take the key"), shown in the timeline before the action.
//
// flyTo flies the helicopter or airplane the player is in (the HUD's CurrentPlayer) towards (x, z) at
// `height` metres (default 60) with the keyboard, as a pilot would: the helicopter's throttle with Space and
// Shift (climbing to the height before it goes ahead), W to fly on, A or D to turn; the airplane's engine
// power with Space and Shift to about `speed` km/h (default 140), S or W to climb or dive (not before it
// rolls at 90 km/h on the ground), A or D to turn. It ends within `within` metres (default 20) or after
// `timeout` seconds (default 120). land brings it down where it is: the helicopter descends with Shift and
// ends once it stands on the ground with its throttle at zero; the airplane heads for (x, z), slows to
// `speed` km/h (default 58) and descends to the height it took off from, then cuts the power and ends once
// it stands still. A boat is steered with driveTo.
//
// Under the mobile scheme the autopilot plays with the on-screen controls, as a player's fingers would:
// walkTo puts a finger on the joystick and pushes it towards the point (to 0.7 of its range for a walk, all
// the way for a sprint), and a tap or hold of the jump key, the interact key or "Mouse0" touches the JUMP,
// USE or HIT button (in a car or on a bike the interact key touches the group's OUT); driveTo holds the
// vehicle group's buttons (GAS or BRAKE, LEFT or RIGHT) instead of the keys. Other keys, and a button that
// is not shown, fall back to the keyboard. Every step's
// start and end time and outcome go into the timeline that the end report shows. A bad script is refused with
// a clear error (LoadScript returns false) and nothing is played. The autopilot's object survives scene
// loads. Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class ScriptedInputDevice;
}  // namespace engine

namespace MetroSandbox {

class PlayerAutopilot : public engine::Component {
public:
    enum class StepKind {
        Wait,
        WalkTo,
        Tap,
        Hold,
        Press,
        Release,
        DriveTo,
        AimAt,
        ShootAt,
        Click,
        Fight,
        FlyTo,
        Land,
        GoTo
    };
    struct Step {
        StepKind kind = StepKind::Wait;
        float seconds = 0.0f;                                      // wait, hold
        float x = 0.0f, z = 0.0f, within = 0.5f, timeout = 10.0f;  // walkTo
        float y = 0.0f;                                            // aimAt
        std::string tag = "Enemy";                                 // fight
        float range = 30.0f;
        int hits = 0;
        bool sprint = false;
        float speed = 40.0f;                          // driveTo, flyTo, land: km/h
        float height = 60.0f;                         // flyTo: metres
        bool hasPoint = false;                        // x and z were given
        engine::KeyCode key = engine::KeyCode::None;  // tap, hold, press, release
        std::string target;                           // click: the name of a UI object
        std::string label;                            // any step: what it is for, shown in the timeline
    };
    struct Record {
        std::string what;
        double startedAt = 0.0;  // seconds (unscaled) since the script started
        double endedAt = 0.0;
        std::string outcome;  // "done", "timeout"
    };

    PlayerAutopilot();
    ~PlayerAutopilot() override;

    // Parses a script; false with `error` (naming the step) for malformed text or a bad step.
    bool LoadScript(std::string_view text, std::string* error = nullptr);
    bool LoadScriptFile(const std::string& path, std::string* error = nullptr);

    // A new autopilot on an object that survives scene loads, playing the script file at `path`; nullptr
    // (with `error`) when the script cannot be read. Needs a running engine with an input system.
    static PlayerAutopilot* Spawn(const std::string& path, std::string* error = nullptr);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    const std::string& scriptName() const { return name_; }
    std::size_t stepCount() const { return steps_.size(); }
    std::size_t stepsDone() const { return current_; }
    bool started() const { return started_; }
    bool finished() const { return started_ && current_ >= steps_.size(); }
    const std::vector<Record>& timeline() const { return timeline_; }
    nlohmann::ordered_json ToJson() const;

private:
    static constexpr int kStickFinger = 0;
    static constexpr int kButtonFinger = 1;
    static constexpr float kFightSwingPeriod = 0.6f;  // seconds between swings of a fight step
    static constexpr int kPedalFinger = 2;            // driving on the phone: the throttle or brake button
    static constexpr int kSteerFinger = 3;            // and the left or right one
    static constexpr float kWalkPush = 0.7f;          // of the joystick's range: a walk (beyond 0.75 sprints)

    static bool OnScreenControls();
    static engine::GameObject* ButtonFor(engine::KeyCode key);
    // Touches the on-screen button of `key` for `frames` frames (0: until its release step); false when it
    // has none or it is hidden.
    bool PressButton(engine::KeyCode key, int frames);
    // A finger on the joystick, pushed by `stick` (each axis -1..1 of its range).
    // The mouse or a finger clicks the centre of the shown UI object named `target`; false when none is
    // shown.
    bool ClickTarget(const std::string& target);
    void SteerWithJoystick(const engine::Vector2& stick);
    void ReleaseJoystick();
    void BeginStep();
    void EndStep(const char* outcome);
    int Frames(float seconds) const;
    // One frame of an aimAt (or shootAt) step; true once the aim has been on the point for a few frames.
    // `error` gets the angle off the point, in degrees.
    bool Aim(const Step& step, float* error = nullptr);
    // One frame of a fight step; true once it is over (nobody left in range, or enough blows landed).
    bool Fight(const Step& step);
    int fightSwingsAtStart_ = 0;
    double lastFightSwing_ = -1e9;
    // One frame of a driveTo step; true once the vehicle is there.
    bool Drive(const Step& step);
    void ReleaseDriving();
    // Driving on the phone: a finger held on the named button of the shown vehicle group (nullptr lifts it).
    void HoldPedal(int finger, const char* button);
    // Presses `key` on the device when `down`, else lets it go (the device ignores a repeat).
    void SetKey(engine::KeyCode key, bool down);
    const char* pedalHeld_[2] = {nullptr, nullptr};
    engine::Vector3 lastDrive_;
    bool hasLastDrive_ = false;
    // Drives the vehicle in use towards (x, z) at about `speed` km/h for this frame; true once within
    // `within` metres. `pushOn` ignores what stands ahead (going round a vehicle that does not move).
    bool DriveToward(float x, float z, float speed, float within, bool pushOn);
    bool lastDriveBlocked_ = false;
    // One frame of a goTo step; true once there.
    bool GoTo(const Step& step);
    void Replan(const engine::Vector3& from, const Step& step, bool onFoot);
    std::vector<engine::Vector3> path_;  // the corners of the way being followed
    std::size_t pathIndex_ = 0;
    bool pathOnFoot_ = true;
    double replanAt_ = 0.0;
    double progressCheckAt_ = 0.0;
    engine::Vector3 progressFrom_;
    double reverseUntil_ = 0.0;
    double blockedSince_ = -1.0;
    double pushOnUntil_ = 0.0;
    // One frame of a flyTo or land step (PlayerAutopilotFlight.cpp); true once it is done.
    // The keys that climb and descend in the air (jump and sprint as the game binds them).
    static engine::KeyCode ClimbKey();
    static engine::KeyCode DescendKey();
    bool Fly(const Step& step);
    bool Land(const Step& step);
    void ReleaseFlying();
    float lastYaw_ = 0.0f;
    bool hasLastYaw_ = false;

    std::unique_ptr<engine::ScriptedInputDevice> device_;
    std::string name_ = "autoplay";
    std::vector<Step> steps_;
    std::vector<Record> timeline_;
    std::size_t current_ = 0;
    bool started_ = false;
    bool stepRunning_ = false;
    bool stickTouched_ = false;
    engine::KeyCode buttonHeld_ = engine::KeyCode::None;  // the key whose button a finger holds down
    int aimSettled_ = 0;                                  // frames in a row the aim was on the point
    bool triggerHeld_ = false;                            // shootAt holds the fire button
    engine::Vector2 stickFinger_;                         // where the joystick finger was sent last
    double startTime_ = 0.0;
    double stepStart_ = 0.0;
};

}  // namespace MetroSandbox
