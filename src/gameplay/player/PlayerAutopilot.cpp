/*
 * Plays a JSON script of steps as if a person were at the controls. LoadScript turns the text into
 * typed steps; Update then takes them in order, each through BeginStep, a check per frame and
 * EndStep, which lets go of what the step held and moves current_ on. Input goes out through
 * device_ alone, as keys, mouse and stick or as touches on the HUD's widgets, while positions are
 * read back from the player, the camera and the current vehicle. Awake must have made device_
 * before Update can act. The timeline gathered on the way is what ToJson reports.
 */
#include "gameplay/player/PlayerAutopilot.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInputDevice.h"
#include "engine/log/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/NavMeshPathStatus.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/storage/JsonUtility.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/TextFile.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/combat/FireScript.h"
#include "gameplay/combat/WeaponStatus.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/player/GameManager.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/player/Human.h"
#include "gameplay/player/SimpleJoystick.h"
#include "gameplay/player/ThirdPersonController.h"

namespace MetroSandbox {

using nlohmann::json;

namespace {

// Reads an optional finite number; false (with `why`) when present and not one.
bool Number(const json& step, const char* key, float& out, std::string& why) {
    auto it = step.find(key);
    // An absent key leaves out untouched, which is how the defaults set for each kind of step
    // survive.
    if (it == step.end()) return true;
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
        why = fmt::format("\"{}\" must be a number", key);
        return false;
    }
    out = static_cast<float>(it->get<double>());
    return true;
}

std::string DescribeAction(const PlayerAutopilot::Step& s);

// Puts a label in front of the action: the label "enter shop" on a walk gives "enter shop (walk to
// (3.5, 4.5))". The text goes into the timeline and the warnings.
std::string Describe(const PlayerAutopilot::Step& s) {
    return s.label.empty() ? DescribeAction(s) : s.label + " (" + DescribeAction(s) + ")";
}

std::string DescribeAction(const PlayerAutopilot::Step& s) {
    switch (s.kind) {
        case PlayerAutopilot::StepKind::Wait:
            return fmt::format("wait {}s", s.seconds);
        case PlayerAutopilot::StepKind::WalkTo:
            return fmt::format("{} to ({}, {})", s.sprint ? "sprint" : "walk", s.x, s.z);
        case PlayerAutopilot::StepKind::Tap:
            return fmt::format("tap {}", engine::KeyCodeName(s.key));
        case PlayerAutopilot::StepKind::Hold:
            return fmt::format("hold {} {}s", engine::KeyCodeName(s.key), s.seconds);
        case PlayerAutopilot::StepKind::Press:
            return fmt::format("press {}", engine::KeyCodeName(s.key));
        case PlayerAutopilot::StepKind::Release:
            return fmt::format("release {}", engine::KeyCodeName(s.key));
        case PlayerAutopilot::StepKind::AimAt:
            return fmt::format("aim at ({}, {}, {})", s.x, s.y, s.z);
        case PlayerAutopilot::StepKind::ShootAt:
            return fmt::format("shoot at ({}, {}, {}) {}s", s.x, s.y, s.z, s.seconds);
        case PlayerAutopilot::StepKind::DriveTo:
            return fmt::format("drive to ({}, {})", s.x, s.z);
        case PlayerAutopilot::StepKind::Click:
            return fmt::format("click {}", s.target);
        case PlayerAutopilot::StepKind::Fight:
            return fmt::format("fight {} {}s", s.tag, s.seconds);
        case PlayerAutopilot::StepKind::FlyTo:
            return fmt::format("fly to ({}, {}) at {} m", s.x, s.z, s.height);
        case PlayerAutopilot::StepKind::Land:
            return "land";
        case PlayerAutopilot::StepKind::GoTo:
            return fmt::format("go to ({}, {})", s.x, s.z);
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

}  // namespace

PlayerAutopilot::PlayerAutopilot() = default;
PlayerAutopilot::~PlayerAutopilot() = default;

// Builds the steps in a local list and touches the members only after the last check, so a script
// that fails leaves the one loaded before, with its name and progress, as it was. The first error
// ends the load; it is logged, copied to error when given, and returned as false.
bool PlayerAutopilot::LoadScript(std::string_view text, std::string* error) {
    auto fail = [&](std::string message) {
        message = "autoplay script: " + message;
        engine::Debug::LogError(message);
        if (error) *error = message;
        return false;
    };
    json document;
    std::string parseError;
    if (!engine::JsonUtility::Parse(text, document, &parseError, "autoplay script")) return fail(parseError);
    if (!document.is_object()) return fail("the top level must be an object");
    auto stepsIt = document.find("steps");
    if (stepsIt == document.end() || !stepsIt->is_array()) return fail("\"steps\" must be a list");
    std::vector<Step> steps;
    for (std::size_t i = 0; i < stepsIt->size(); ++i) {
        const json& entry = (*stepsIt)[i];
        // Steps are counted from 1 in messages, here and in EndStep.
        const std::string where = fmt::format("step {}", i + 1);
        if (!entry.is_object()) return fail(where + " is not an object");
        auto doIt = entry.find("do");
        if (doIt == entry.end() || !doIt->is_string()) return fail(where + " has no \"do\"");
        const std::string kind = doIt->get<std::string>();
        Step step;
        std::string why;
        // Each kind first sets its own defaults, and the numbers read below replace only those the
        // entry names. An aimAt without "within" keeps 1, one with "within": 3 gets 3. Setting the
        // defaults after the numbers would wipe out what the script asks for.
        if (kind == "wait")
            step.kind = StepKind::Wait;
        else if (kind == "walkTo")
            step.kind = StepKind::WalkTo;
        else if (kind == "tap")
            step.kind = StepKind::Tap;
        else if (kind == "hold")
            step.kind = StepKind::Hold;
        else if (kind == "press")
            step.kind = StepKind::Press;
        else if (kind == "release")
            step.kind = StepKind::Release;
        else if (kind == "aimAt" || kind == "shootAt") {
            step.kind = kind == "aimAt" ? StepKind::AimAt : StepKind::ShootAt;
            step.within = 1.0f;
            step.timeout = 3.0f;
        } else if (kind == "fight") {
            step.kind = StepKind::Fight;
            step.seconds = 20.0f;
            step.within = 1.4f;
        } else if (kind == "driveTo") {
            step.kind = StepKind::DriveTo;
            step.within = 4.0f;
            step.timeout = 30.0f;
        } else if (kind == "click") {
            step.kind = StepKind::Click;
        } else if (kind == "goTo") {
            step.kind = StepKind::GoTo;
            step.within = -1.0f;  // the default depends on how the player travels
            step.timeout = 60.0f;
        } else if (kind == "flyTo" || kind == "land") {
            step.kind = kind == "flyTo" ? StepKind::FlyTo : StepKind::Land;
            step.within = 20.0f;
            step.timeout = 120.0f;
            step.speed = kind == "flyTo" ? 140.0f : 58.0f;
        } else
            return fail(fmt::format("{}: unknown action \"{}\"", where, kind));
        // All kinds accept all of these numbers, used or not. The chain stops at the first bad
        // one, so why names that key.
        if (!Number(entry, "seconds", step.seconds, why) || !Number(entry, "x", step.x, why) ||
            !Number(entry, "z", step.z, why) || !Number(entry, "y", step.y, why) ||
            !Number(entry, "within", step.within, why) || !Number(entry, "timeout", step.timeout, why) ||
            !Number(entry, "speed", step.speed, why) || !Number(entry, "range", step.range, why) ||
            !Number(entry, "height", step.height, why))
            return fail(where + ": " + why);
        if (step.kind == StepKind::Fight) {
            if (auto it = entry.find("tag"); it != entry.end()) {
                if (!it->is_string() || it->get<std::string>().empty())
                    return fail(where + ": \"tag\" must be a tag's name");
                step.tag = it->get<std::string>();
            }
            float hits = 0.0f;
            if (!Number(entry, "hits", hits, why)) return fail(where + ": " + why);
            // The upper bound keeps the cast to int below in range, and the cast drops a fraction,
            // so 2.9 becomes 2. A value of 0 is let through and means that Fight has no number of
            // swings to reach.
            if (hits < 0.0f || hits > 1e6f || step.range <= 0.0f)
                return fail(where + ": \"hits\" and \"range\" must be positive");
            step.hits = static_cast<int>(hits);
        }
        // goTo without "within" keeps -1: its default depends on how the player travels.
        const bool defaultWithin = step.kind == StepKind::GoTo && entry.find("within") == entry.end();
        // These checks, and the one on speed below, run for every kind of step, so the defaults
        // that Step itself carries have to pass them too.
        if (step.seconds < 0.0f || (step.within <= 0.0f && !defaultWithin) || step.timeout <= 0.0f)
            return fail(where + ": times and distances must be positive");
        if (auto it = entry.find("label"); it != entry.end()) {
            if (!it->is_string()) return fail(where + ": \"label\" must be a text");
            step.label = it->get<std::string>();
        }
        if (auto it = entry.find("sprint"); it != entry.end()) {
            if (!it->is_boolean()) return fail(where + ": \"sprint\" must be true or false");
            step.sprint = it->get<bool>();
        }
        if (step.kind == StepKind::Tap || step.kind == StepKind::Hold || step.kind == StepKind::Press ||
            step.kind == StepKind::Release) {
            auto keyIt = entry.find("key");
            if (keyIt == entry.end() || !keyIt->is_string()) return fail(where + " needs a \"key\"");
            auto key = engine::ParseKeyCode(keyIt->get<std::string>());
            if (!key || *key == engine::KeyCode::None)
                return fail(fmt::format("{}: unknown key \"{}\"", where, keyIt->get<std::string>()));
            step.key = *key;
        }
        if (step.kind == StepKind::Click) {
            auto targetIt = entry.find("target");
            if (targetIt == entry.end() || !targetIt->is_string() || targetIt->get<std::string>().empty())
                return fail(where + ": click needs a \"target\" (the name of a UI object)");
            step.target = targetIt->get<std::string>();
        }
        // Number lets a missing coordinate through with its default, so those a kind cannot do
        // without are looked up here by name.
        if ((step.kind == StepKind::WalkTo || step.kind == StepKind::DriveTo ||
             step.kind == StepKind::FlyTo || step.kind == StepKind::GoTo) &&
            (entry.find("x") == entry.end() || entry.find("z") == entry.end()))
            return fail(where + ": " + kind + " needs \"x\" and \"z\"");
        if ((step.kind == StepKind::AimAt || step.kind == StepKind::ShootAt) &&
            (entry.find("x") == entry.end() || entry.find("y") == entry.end() ||
             entry.find("z") == entry.end()))
            return fail(where + ": " + kind + " needs \"x\", \"y\" and \"z\"");
        if (step.speed <= 0.0f) return fail(where + ": \"speed\" must be positive");
        // For kinds that do not insist on a point, such as land, this records whether the script
        // gave both x and z.
        step.hasPoint = entry.find("x") != entry.end() && entry.find("z") != entry.end();
        steps.push_back(step);
    }
    if (auto nameIt = document.find("name"); nameIt != document.end() && nameIt->is_string())
        name_ = nameIt->get<std::string>();
    // Everything has passed, so the new script replaces the old one. With started_ false, Update
    // waits for an active player again and takes a new start time, from which the timeline is
    // measured.
    steps_ = std::move(steps);
    timeline_.clear();
    current_ = 0;
    started_ = false;
    stepRunning_ = false;
    return true;
}

// Only a failed read is reported here, with the same prefix that LoadScript uses; errors in the
// content are logged and returned by LoadScript itself.
bool PlayerAutopilot::LoadScriptFile(const std::string& path, std::string* error) {
    std::string text;
    std::string why;
    if (!engine::TextFile::Read(path, "the file", text, why)) {
        const std::string message = "autoplay script: " + why;
        engine::Debug::LogError(message);
        if (error) *error = message;
        return false;
    }
    return LoadScript(text, error);
}

// Makes an object that outlives scene changes, so that a script can run across them. If the script
// does not load, the object is destroyed again and null is returned, with the reason in error when
// the caller gave one.
PlayerAutopilot* PlayerAutopilot::Spawn(const std::string& path, std::string* error) {
    engine::GameObject* object = engine::GameObject::Create("PlayerAutopilot");
    if (!object) {
        if (error) *error = "autoplay script: no running engine";
        return nullptr;
    }
    engine::Object::DontDestroyOnLoad(object);
    auto* pilot = object->AddComponent<PlayerAutopilot>();
    if (!pilot || !pilot->LoadScriptFile(path, error)) {
        engine::Object::Destroy(object);
        return nullptr;
    }
    return pilot;
}

void PlayerAutopilot::Awake() {
    device_ = std::make_unique<engine::ScriptedInputDevice>();
}

void PlayerAutopilot::OnDestroy() {
    // Keys and touches still down are let go before the device disappears. Update returns at once
    // when device_ is null.
    if (device_) device_->ReleaseEverything();
    device_.reset();
}

// Converts seconds to frames at the length of the current frame: 0.5 s at 60 frames per second
// gives 30. The result is at least 1, so 0.001 s still counts as one frame. When the frame length
// is zero, 1/60 s is assumed, which avoids dividing by zero.
int PlayerAutopilot::Frames(float seconds) const {
    const float frame =
        engine::Time::unscaledDeltaTime > 0.0f ? engine::Time::unscaledDeltaTime : 1.0f / 60.0f;
    return std::max(1, static_cast<int>(std::lround(seconds / frame)));
}

bool PlayerAutopilot::OnScreenControls() {
    return !GameManager::UsesKeyboardMouse();
}

// Finds the HUD button that does the work of a key. The keys are compared with the bindings in
// GameManager, so a script has to name the key that is bound. Null means that there is no such
// button, and PressButton then reports false.
engine::GameObject* PlayerAutopilot::ButtonFor(engine::KeyCode key) {
    GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    GameManager* manager = GameManager::Instance.get();
    if (!hud || !manager) return nullptr;
    if (key == manager->Keycode_Jump) return hud->Button_Jump.get();
    if (key == manager->Keycode_Interact) {
        // In a car or on a bike the interact key's button is the group's OUT.
        for (const auto& [group, out] : {std::pair{hud->CarControls.get(), "Button_CarOut"},
                                         std::pair{hud->BikeControls.get(), "Button_BikeOut"}})
            if (group && group->activeInHierarchy())
                if (engine::Transform* button = group->transform().Find(std::string("Buttons/") + out))
                    return &button->gameObject();
        return hud->Button_Interact.get();
    }
    if (key == engine::KeyCode::Mouse0) return hud->Button_Hit.get();
    return nullptr;
}

// Puts a finger on the button for key. With frames above 0 the lift is ordered at once; with 0 the
// finger stays down and buttonHeld_ remembers the key, so that a later Release step knows to lift
// a finger rather than a key. False means that nothing was touched and the caller should use the
// key.
bool PlayerAutopilot::PressButton(engine::KeyCode key, int frames) {
    engine::GameObject* button = ButtonFor(key);
    if (!button || !button->activeInHierarchy()) return false;
    auto* rect = button->GetComponent<engine::RectTransform>();
    if (!rect) return false;
    const auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 are diagonally opposite, so their mean is the middle: (100, 40) and (180,
    // 120) give (140, 80).
    const engine::Vector2 centre((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
    device_->BeginTouch(kButtonFinger, centre);
    if (frames > 0)
        device_->EndTouch(kButtonFinger, frames);
    else
        buttonHeld_ = key;
    return true;
}

// Clicks the middle of a UI object found by its name, with a finger or the left mouse button
// according to the control scheme. False, for no object or one without a RectTransform, makes
// Update end the step as "missing".
bool PlayerAutopilot::ClickTarget(const std::string& target) {
    engine::GameObject* object = engine::GameObject::Find(target);
    auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return false;
    const auto corners = rect->GetWorldCorners();
    const engine::Vector2 centre((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
    if (OnScreenControls()) {
        device_->BeginTouch(kButtonFinger, centre);
        device_->EndTouch(kButtonFinger, 1);
    } else {
        device_->Click(engine::MouseButton::Left, centre);
    }
    return true;
}

// Turns a wanted push, with length 1 as the full deflection, into a finger position on the
// on-screen stick. Called every frame while walking; the finger stays down between calls until
// ReleaseJoystick. Without a visible stick it does nothing.
void PlayerAutopilot::SteerWithJoystick(const engine::Vector2& stick) {
    GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    SimpleJoystick* joystick = SimpleJoystick::Instance.get();
    engine::GameObject* zone = hud ? hud->Joystick.get() : nullptr;
    auto* rect = zone ? zone->GetComponent<engine::RectTransform>() : nullptr;
    if (!joystick || !rect || !zone->activeInHierarchy()) return;
    const auto corners = rect->GetWorldCorners();
    const engine::Vector2 centre((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
    // The stick's range is in the canvas's units; the finger moves in screen pixels.
    const float width = rect->rect().width;
    // A zone 200 units wide that covers 300 pixels gives 1.5 pixels per unit; with a MovementRange
    // of 50, a push of 0.6 then puts the finger 45 pixels from the centre. A zone of zero width
    // falls back to 1.
    const float pixelsPerUnit = width > 0.0f ? (corners[2].x - corners[0].x) / width : 1.0f;
    const engine::Vector2 finger = centre + stick * (joystick->MovementRange * pixelsPerUnit);
    // The stick follows drags: the finger goes down at the centre and slides out over two frames, and later
    // moves only when the wanted push changes (a finger that rests keeps the stick where it is).
    if (!stickTouched_) {
        device_->BeginTouch(kStickFinger, centre);
        device_->MoveTouch(kStickFinger, centre + (finger - centre) * 0.5f, 1);
        device_->MoveTouch(kStickFinger, finger, 2);
        stickTouched_ = true;
        stickFinger_ = finger;
    } else if ((finger - stickFinger_).magnitude() > 0.5f) {
        // Reached only when the wanted point is more than half a pixel from the last one sent,
        // which stickFinger_ keeps.
        device_->MoveTouch(kStickFinger, finger);
        stickFinger_ = finger;
    }
}

void PlayerAutopilot::ReleaseJoystick() {
    // With no finger on the stick there is nothing to lift, so EndStep can call this under either
    // control scheme.
    if (!stickTouched_) return;
    device_->EndTouch(kStickFinger);
    stickTouched_ = false;
}

// Does what a step does once: sends the input of the key steps and resets the state that the
// per-frame methods keep between calls. That state is shared by all steps of a kind, so a value
// left from an earlier step would carry over if it were not reset here.
void PlayerAutopilot::BeginStep() {
    const Step& step = steps_[current_];
    stepRunning_ = true;
    stepStart_ = engine::Time::unscaledTime;
    // The entry starts with an empty outcome, which ToJson shows as "running"; EndStep fills in
    // this same last entry, so each begun step must be ended before the next begins.
    timeline_.push_back({Describe(step), stepStart_ - startTime_, 0.0, ""});
    const bool onScreen = OnScreenControls();
    switch (step.kind) {
        case StepKind::Tap:
            // PressButton is tried only with on-screen controls. When it finds no visible button
            // the key is sent after all, so the step acts either way. Hold and Press follow the
            // same pattern.
            if (!onScreen || !PressButton(step.key, 1)) device_->Tap(step.key);
            break;
        case StepKind::Hold:
            if (!onScreen || !PressButton(step.key, Frames(step.seconds)))
                device_->Hold(step.key, Frames(step.seconds));
            break;
        case StepKind::Press:
            if (!onScreen || !PressButton(step.key, 0)) device_->Press(step.key);
            break;
        case StepKind::Release:
            // Lifts the finger if the Press step went to a button, otherwise releases the key.
            // Clearing buttonHeld_ keeps a second Release of the same key from lifting the finger
            // again.
            if (buttonHeld_ == step.key) {
                device_->EndTouch(kButtonFinger);
                buttonHeld_ = engine::KeyCode::None;
            } else {
                device_->Release(step.key);
            }
            break;
        case StepKind::WalkTo:
            // On the joystick a push beyond three quarters sprints; the keyboard has the sprint key.
            if (step.sprint && !onScreen && GameManager::Instance)
                device_->Press(GameManager::Instance->Keycode_Sprint);
            break;
        case StepKind::Click:
        case StepKind::Wait:
        case StepKind::DriveTo:
        case StepKind::FlyTo:
        case StepKind::Land:
            break;
        case StepKind::GoTo:
            // An empty path makes GoTo plan on its first frame. The far-off progressFrom_ makes
            // the first headway check, after two seconds, see an enormous move, so being stuck can
            // first be noticed at the second check, about four seconds in.
            path_.clear();
            pathIndex_ = 0;
            replanAt_ = 0.0;
            progressCheckAt_ = engine::Time::unscaledTime + 2.0;
            progressFrom_ = engine::Vector3(1e9f, 0.0f, 1e9f);
            reverseUntil_ = 0.0;
            blockedSince_ = -1.0;
            pushOnUntil_ = 0.0;
            break;
        case StepKind::AimAt:
        case StepKind::ShootAt:
            aimSettled_ = 0;
            break;
        case StepKind::Fight:
            // swingsLanded is a running total, so its value now is kept and Fight compares the
            // difference: from 10 with "hits" 3, the step is over at 13.
            fightSwingsAtStart_ = HeroController::instance ? HeroController::instance->swingsLanded() : 0;
            // So far in the past that the first swing does not wait for kFightSwingPeriod.
            lastFightSwing_ = -1e9;
            if (step.sprint && !onScreen && GameManager::Instance)
                device_->Press(GameManager::Instance->Keycode_Sprint);
            break;
    }
}

// Ends the running step, whatever the outcome: held inputs are let go first, then the timeline
// entry is closed and current_ moves on. An input that a step holds across frames has to be
// released here, or it would stay down into the next step, since a timeout also comes this way.
void PlayerAutopilot::EndStep(const char* outcome) {
    const Step& step = steps_[current_];
    if (step.kind == StepKind::DriveTo || step.kind == StepKind::GoTo) ReleaseDriving();
    if (step.kind == StepKind::FlyTo || step.kind == StepKind::Land) ReleaseFlying();
    if (step.kind == StepKind::ShootAt && triggerHeld_) {
        device_->Release(engine::KeyCode::Mouse0);
        triggerHeld_ = false;
    }
    if (step.kind == StepKind::WalkTo || step.kind == StepKind::Fight || step.kind == StepKind::GoTo) {
        device_->SetLeftStick(engine::Vector2::zero());
        ReleaseJoystick();
        if (step.sprint && GameManager::Instance) device_->Release(GameManager::Instance->Keycode_Sprint);
    }
    Record& record = timeline_.back();
    record.endedAt = engine::Time::unscaledTime - startTime_;
    record.outcome = outcome;
    // Compared as text; == on two char pointers would compare addresses.
    if (std::string_view(outcome) != "done")
        engine::Debug::LogWarning(
            fmt::format("autoplay: step {} ({}) ended by {}", current_ + 1, record.what, outcome));
    stepRunning_ = false;
    ++current_;
}

void PlayerAutopilot::Update() {
    if (!device_) return;
    HeroController* hero = HeroController::instance.get();
    if (!started_) {
        // The clock starts only when the player is there and active, so loading time does not
        // count in the timeline. Later steps do not wait for this, as riding a car or bike can
        // switch the player object off.
        if (!hero || !hero->gameObject().activeInHierarchy()) return;
        started_ = true;
        startTime_ = engine::Time::unscaledTime;
        engine::Debug::Log(fmt::format("autoplay: script \"{}\" starts ({} steps)", name_, steps_.size()));
    }
    // Steps that finish at once follow each other within one frame; the first that is not done
    // breaks out until the next frame. Inside the switch, continue belongs to this loop: after a
    // timeout the next step begins in the same frame.
    while (current_ < steps_.size()) {
        if (!stepRunning_) BeginStep();
        const Step& step = steps_[current_];
        const double elapsed = engine::Time::unscaledTime - stepStart_;
        bool done = false;
        switch (step.kind) {
            case StepKind::Tap:
            case StepKind::Press:
            case StepKind::Release:
                // BeginStep has already sent the input, so there is nothing to wait for.
                done = true;
                break;
            case StepKind::Click:
                if (!ClickTarget(step.target)) {
                    EndStep("missing");
                    continue;
                }
                done = true;
                break;
            case StepKind::Wait:
            case StepKind::Hold:
                // The wait is measured in unscaled seconds, while the device counts a held key or
                // finger in frames, so the two ends can differ slightly when the frame rate
                // changes.
                done = elapsed >= step.seconds;
                break;
            case StepKind::DriveTo:
                if (elapsed >= step.timeout) {
                    EndStep("timeout");
                    continue;
                }
                done = Drive(step);
                break;
            case StepKind::AimAt:
                if (elapsed >= step.timeout) {
                    EndStep("timeout");
                    continue;
                }
                done = Aim(step);
                break;
            case StepKind::ShootAt: {
                done = elapsed >= step.seconds;
                if (done) break;
                // Starts at the worst value because Aim writes it only when it can measure; with
                // no camera or player the error stays at 180 and the trigger is not pulled.
                float error = 180.0f;
                Aim(step, &error);
                // Pulling and letting go have separate limits, so that the trigger does not
                // flutter as the aim wavers. With "within" 1 it is pulled at 2 degrees or less and
                // let go above 4; in between it stays as it is.
                if (!triggerHeld_ && error <= 2.0f * step.within) {
                    device_->Press(engine::KeyCode::Mouse0);
                    triggerHeld_ = true;
                } else if (triggerHeld_ && error > 4.0f * step.within) {
                    device_->Release(engine::KeyCode::Mouse0);
                    triggerHeld_ = false;
                }
                break;
            }
            case StepKind::Fight:
                // Running out of time is a normal end for a fight, so it is recorded as "done" and
                // not as a timeout.
                done = elapsed >= step.seconds || Fight(step);
                break;
            case StepKind::GoTo:
                if (elapsed >= step.timeout) {
                    EndStep("timeout");
                    continue;
                }
                done = GoTo(step);
                break;
            case StepKind::FlyTo:
            case StepKind::Land:
                if (elapsed >= step.timeout) {
                    EndStep("timeout");
                    continue;
                }
                done = step.kind == StepKind::FlyTo ? Fly(step) : Land(step);
                break;
            case StepKind::WalkTo: {
                if (elapsed >= step.timeout) {
                    EndStep("timeout");
                    continue;
                }
                // Leaves the switch with done still false, so the step waits for a player until
                // its timeout.
                if (!hero) break;
                const engine::Vector3 p = hero->transform().position();
                // Distance is taken on the ground plane; a difference in height does not count.
                const float dx = step.x - p.x, dz = step.z - p.z;
                if (std::sqrt(dx * dx + dz * dz) <= step.within) {
                    done = true;
                    break;
                }
                float yaw = 0.0f;
                if (hero->thirdPersonController && hero->thirdPersonController->mainCamera)
                    yaw = hero->thirdPersonController->mainCamera->transform().eulerAngles().y;
                else if (engine::Camera* camera = engine::Camera::main())
                    yaw = camera->transform().eulerAngles().y;
                // The stick works relative to the camera, so the camera's yaw is taken off the
                // heading to the target. Headings run from +Z towards +X: a target due +X is at 90
                // degrees, and with the camera also at 90 the angle is 0 and the direction (0, 1),
                // straight ahead.
                const float angle = std::atan2(dx, dz) - yaw * engine::Mathf::Deg2Rad;
                const engine::Vector2 direction(std::sin(angle), std::cos(angle));
                if (OnScreenControls())
                    SteerWithJoystick(direction * (step.sprint ? 1.0f : kWalkPush));
                else
                    device_->SetLeftStick(direction);
                break;
            }
        }
        if (!done) break;
        EndStep("done");
        if (current_ >= steps_.size())
            engine::Debug::Log(fmt::format("autoplay: script \"{}\" finished", name_));
    }
}

// Moves the mouse a little on each call until the view points at the step's point, and returns
// true once the error has stayed within "within" degrees for three calls in a row. errorOut is
// written only when an error could be measured.
bool PlayerAutopilot::Aim(const Step& step, float* errorOut) {
    engine::Camera* camera = engine::Camera::main();
    HeroController* hero = HeroController::instance.get();
    if (!camera || !hero) return false;
    // Shots leave the muzzle along the camera's centre line: aim that line parallel to muzzle -> point.
    engine::Vector3 origin = camera->transform().position();
    if (FireScript* fire = WeaponStatus::HeldPistol(*hero))
        if (fire->firingPoint) origin = fire->firingPoint->position();
    const engine::Vector3 wanted = (engine::Vector3(step.x, step.y, step.z) - origin).normalized();
    const engine::Vector3 looking = camera->transform().forward();
    // The point coincides with the origin of the shot, so there is no direction to turn to and the
    // aim counts as reached.
    if (wanted == engine::Vector3::zero()) return true;
    const float error = engine::Vector3::Angle(looking, wanted);
    if (errorOut) *errorOut = error;
    // One frame outside the limit starts the count again, so a view that merely sweeps across the
    // target does not count as settled. While it stays settled no mouse movement is sent, which
    // also holds during ShootAt.
    aimSettled_ = error <= step.within ? aimSettled_ + 1 : 0;
    if (aimSettled_ >= 3) return true;
    // Yaw and pitch errors (degrees), turned into mouse pixels (0.5 degrees of yaw and 0.3 of pitch per
    // pixel at sensitivity 1); half of it per frame, as the view follows with a lag.
    const float yawError =
        engine::Mathf::DeltaAngle(std::atan2(looking.x, looking.z) * engine::Mathf::Rad2Deg,
                                  std::atan2(wanted.x, wanted.z) * engine::Mathf::Rad2Deg);
    const float pitchError = (std::asin(engine::Mathf::Clamp(wanted.y, -1.0f, 1.0f)) -
                              std::asin(engine::Mathf::Clamp(looking.y, -1.0f, 1.0f))) *
                             engine::Mathf::Rad2Deg;
    float sensitivity = engine::PlayerPrefs::GetFloat("MouseSensivity", 1.0f);
    // Written as a negated comparison so that NaN is caught too; a value near zero would blow up
    // the divisions below.
    if (!(sensitivity > 0.01f)) sensitivity = 1.0f;
    // At sensitivity 1, a yaw error of 20 degrees gives 20 pixels, which turn the view by 10, half
    // of the error. A pitch error of 6 degrees gives 10 pixels, which turn it by 3. Double the
    // sensitivity and the pixels halve. The clamp of 60 pixels limits one frame to 30 degrees of
    // yaw at any sensitivity of 1.
    const float dx = engine::Mathf::Clamp(0.5f * yawError / (0.5f * sensitivity), -60.0f, 60.0f);
    const float dy = engine::Mathf::Clamp(0.5f * pitchError / (0.3f * sensitivity), -60.0f, 60.0f);
    device_->MoveMouseBy(engine::Vector2(dx, dy));
    return false;
}

// Handles one frame of a fight: picks the nearest living target, turns, closes in and swings when
// it can. It returns true when enough swings have landed or nobody with the tag is left in range;
// the time limit is kept by Update. The target is chosen anew on each call, so nothing refers to
// one that has died or been removed.
bool PlayerAutopilot::Fight(const Step& step) {
    HeroController* hero = HeroController::instance.get();
    if (!hero || !hero->gameObject().activeInHierarchy()) return false;
    if (step.hits > 0 && hero->swingsLanded() - fightSwingsAtStart_ >= step.hits) return true;
    const engine::Vector3 p = hero->transform().position();
    engine::GameObject* nearest = nullptr;
    // Starts at the range and shrinks to the nearest distance found. With a range of 10 and
    // targets at 12, 7 and 9, the first is too far, the second is taken and the third no longer
    // beats 7. Afterwards best is the distance to nearest.
    float best = step.range;
    for (engine::GameObject* candidate : engine::GameObject::FindGameObjectsWithTag(step.tag)) {
        const Human* human = candidate->GetComponent<Human>();
        if (!human || human->Health <= 0) continue;
        const engine::Vector3 at = candidate->transform().position();
        const float d = std::hypot(at.x - p.x, at.z - p.z);
        if (d <= best) {
            best = d;
            nearest = candidate;
        }
    }
    // Also true on the very first frame, so a fight that begins with no target in range is done at
    // once.
    if (!nearest) return true;
    const engine::Vector3 at = nearest->transform().position();
    const float dx = at.x - p.x, dz = at.z - p.z;
    float yaw = 0.0f;
    if (hero->thirdPersonController && hero->thirdPersonController->mainCamera)
        yaw = hero->thirdPersonController->mainCamera->transform().eulerAngles().y;
    else if (engine::Camera* camera = engine::Camera::main())
        yaw = camera->transform().eulerAngles().y;
    const float angle = std::atan2(dx, dz) - yaw * engine::Mathf::Deg2Rad;
    const engine::Vector2 direction(std::sin(angle), std::cos(angle));
    // The view turns to the target, as a player's would (the mouse moves it; the keyboard-and-mouse scheme).
    if (engine::Camera* camera = engine::Camera::main(); camera && !OnScreenControls()) {
        const engine::Vector3 looking = camera->transform().forward();
        const float yawError =
            engine::Mathf::DeltaAngle(std::atan2(looking.x, looking.z) * engine::Mathf::Rad2Deg,
                                      std::atan2(dx, dz) * engine::Mathf::Rad2Deg);
        float sensitivity = engine::PlayerPrefs::GetFloat("MouseSensivity", 1.0f);
        if (!(sensitivity > 0.01f)) sensitivity = 1.0f;
        // Errors up to 3 degrees are left alone. Beyond that a quarter of the error is corrected
        // per frame: 40 degrees at sensitivity 1 gives 20 pixels, or 10 degrees. This is gentler
        // than Aim, as the target moves and the view need only face it roughly.
        if (std::fabs(yawError) > 3.0f)
            device_->MoveMouseBy(engine::Vector2(
                engine::Mathf::Clamp(0.25f * yawError / (0.5f * sensitivity), -30.0f, 30.0f), 0.0f));
    }
    // Close in; once there, only a light push keeps the player facing the target between swings.
    const float push = best > step.within ? (OnScreenControls() && !step.sprint ? kWalkPush : 1.0f) : 0.15f;
    if (OnScreenControls())
        SteerWithJoystick(direction * push);
    else
        device_->SetLeftStick(direction * push);
    // A click while the player reels from a blow or is still in a swing is lost, so it waits until a swing
    // can start, as a player times the clicks in a crowd.
    const bool canSwing = !hero->gettingHit && !hero->isHitting;
    // A swing needs a target in reach, a player free to swing and kFightSwingPeriod since the last
    // click. The time is noted at the click, whether or not the swing lands.
    if (best <= step.within && canSwing &&
        engine::Time::unscaledTime - lastFightSwing_ >= kFightSwingPeriod) {
        lastFightSwing_ = engine::Time::unscaledTime;
        if (!OnScreenControls() || !PressButton(engine::KeyCode::Mouse0, 1))
            device_->Tap(engine::KeyCode::Mouse0);
    }
    return false;
}

// Heads straight for the point without planning a path. pushOn is false, so behind a blocking
// vehicle or person it waits until the way clears or the step times out.
bool PlayerAutopilot::Drive(const Step& step) {
    return DriveToward(step.x, step.z, step.speed, step.within, false);
}

// Works the pedals and the steering for one frame towards a point, and returns true once within
// the given distance. The vehicle is whatever the HUD holds as CurrentPlayer. GoTo passes its next
// corner with a distance of 0 and does its own arrival test, so it ignores the result.
bool PlayerAutopilot::DriveToward(float x, float z, float speed, float within, bool pushOn) {
    GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    engine::GameObject* vehicle = hud ? hud->CurrentPlayer.get() : nullptr;
    if (!vehicle) return false;
    const engine::Transform& t = vehicle->transform();
    const engine::Vector3 p = t.position();
    const float dx = x - p.x, dz = z - p.z;
    if (std::sqrt(dx * dx + dz * dz) <= within) return true;
    // Speed from the vehicle's own motion (it may have no body the autopilot knows of).
    const float dt = engine::Time::deltaTime;
    float kmh = 0.0f;
    // Metres per frame become km/h: 0.25 m in 1/50 s is 12.5 m/s, or 45 km/h. Without an earlier
    // position, as after ReleaseDriving, the speed counts as 0 for one frame.
    if (hasLastDrive_ && dt > 0.0f) kmh = engine::Vector3::Distance(p, lastDrive_) / dt * 3.6f;
    lastDrive_ = p;
    hasLastDrive_ = true;
    const engine::Vector3 forward = t.forward();
    const float turn = engine::Vector3::SignedAngle(engine::Vector3(forward.x, 0.0f, forward.z),
                                                    engine::Vector3(dx, 0.0f, dz), engine::Vector3::up());
    // Slower into sharp turns; and, in traffic, it brakes for a vehicle or a person close ahead (what it
    // would run into within about a second and a half), as a driver waits in a queue, rather than push
    // into them.
    const float wanted = std::fabs(turn) > 30.0f ? std::min(speed, 20.0f) : speed;
    engine::RaycastHit hit;
    // The ray starts 0.7 above the vehicle's position and is 4 m long plus 1.5 s of travel: at 36
    // km/h, or 10 m/s, it reaches 19 m. Only a first hit with a rigidbody or a CharacterController
    // blocks, so a plain wall does not. With pushOn no ray is cast at all.
    const bool blocked =
        !pushOn &&
        engine::Physics::Raycast(p + t.up() * 0.7f, forward, hit, 4.0f + kmh / 3.6f * 1.5f,
                                 engine::Physics::DefaultRaycastLayers,
                                 engine::QueryTriggerInteraction::Ignore) &&
        hit.collider &&
        (hit.collider->attachedRigidbody() || dynamic_cast<engine::CharacterController*>(hit.collider));
    // Kept for the next call of GoTo, which must tell waiting in traffic from being stuck.
    lastDriveBlocked_ = blocked;
    // Between the two limits the vehicle coasts: with 50 wanted it accelerates below 50, rolls
    // from 50 to 62 and brakes above 62.
    const bool gas = kmh < wanted && !blocked;
    // Behind an obstacle braking ends at 2 km/h, because the same key also backs the vehicle up,
    // as GoTo uses it.
    const bool brake = kmh > wanted + 12.0f || (blocked && kmh > 2.0f);
    // Within 4 degrees of the course neither side is steered, which keeps the vehicle from
    // weaving.
    const bool right = turn > 4.0f, left = turn < -4.0f;
    if (OnScreenControls()) {
        // The vehicle group's buttons, as a driver's two thumbs would hold them.
        const bool bike = hud->BikeControls && hud->BikeControls->activeInHierarchy();
        // One finger serves the pedals and another the steering, so gas and brake exclude each
        // other while steering goes on beside them. A null name lifts the finger.
        HoldPedal(kPedalFinger, gas     ? (bike ? "Accelerator" : "Button_Accelerate")
                                : brake ? (bike ? "Break" : "Button_Brake")
                                        : nullptr);
        HoldPedal(kSteerFinger, right  ? (bike ? "Right" : "Button_Right")
                                : left ? (bike ? "Left" : "Button_Left")
                                       : nullptr);
        return false;
    }
    SetKey(engine::KeyCode::W, gas);
    SetKey(engine::KeyCode::S, brake);
    SetKey(engine::KeyCode::D, right);
    SetKey(engine::KeyCode::A, left);
    return false;
}

void PlayerAutopilot::Replan(const engine::Vector3& from, const Step& step, bool onFoot) {
    // Vehicles keep to the roads and crossings where the mesh marks them; people go anywhere walkable.
    int mask = engine::NavMesh::AllAreas;
    if (!onFoot) {
        const int road = engine::NavMesh::GetAreaFromName("Road");
        const int crossing = engine::NavMesh::GetAreaFromName("Crossing");
        // Areas are bits by their number: road 3 and crossing 4 would give 8 | 16 = 24. Without a
        // "Road" area the mask stays at all areas.
        if (road >= 0) mask = (1 << road) | (crossing >= 0 ? 1 << crossing : 0);
    }
    engine::NavMeshPath path;
    // A goTo names only x and z, so the target takes the height of the starting point.
    const engine::Vector3 target(step.x, from.y, step.z);
    path_.clear();
    // If no path keeps to the roads, a vehicle is given one over all areas; on foot the mask
    // already covers them, so a second search would be the same.
    if (engine::NavMesh::CalculatePath(from, target, mask, path) ||
        (mask != engine::NavMesh::AllAreas &&
         engine::NavMesh::CalculatePath(from, target, engine::NavMesh::AllAreas, path)))
        path_ = path.corners;
    // Covers a failed search, which leaves path_ empty, and one that stops short. Either way path_
    // ends up with at least one point, which GoTo relies on when it picks the corner to aim at.
    if (path_.size() < 2 || path.status != engine::NavMeshPathStatus::PathComplete)
        path_.push_back(target);  // straight on for the last stretch
    // The first corner is the place where the player already stands, so the way starts at the
    // second. A path that holds nothing but the target starts at 0.
    pathIndex_ = path_.size() > 1 ? 1 : 0;
    pathOnFoot_ = onFoot;
    replanAt_ = engine::Time::unscaledTime + (onFoot ? 4.0 : 6.0);
}

// Travels to a point along a planned path, on foot or in whatever vehicle the HUD holds as the
// current player. Which of the two applies is decided anew each frame, so boarding or leaving in
// the middle of the step only leads to a new plan. It returns true on arrival and false while
// under way; the timeout is kept by Update.
bool PlayerAutopilot::GoTo(const Step& step) {
    HeroController* hero = HeroController::instance.get();
    GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    if (!hero) return false;
    engine::GameObject* vehicle = hud ? hud->CurrentPlayer.get() : nullptr;
    const bool onFoot = !vehicle || vehicle == &hero->gameObject();
    const engine::Vector3 p = onFoot ? hero->transform().position() : vehicle->transform().position();
    const float within = step.within > 0.0f ? step.within : (onFoot ? 1.5f : 5.0f);
    if (std::hypot(step.x - p.x, step.z - p.z) <= within) return true;
    const double now = engine::Time::unscaledTime;
    // Plans when there is no path, when the plan has aged, or when the way of travelling has
    // changed. In that last case the pedals and keys are let go too, so that none stays down for a
    // vehicle already left.
    if (path_.empty() || now >= replanAt_ || onFoot != pathOnFoot_) {
        if (onFoot != pathOnFoot_) ReleaseDriving();
        Replan(p, step, onFoot);
    }
    // The next corner: passed once close (a vehicle turns in early, as it cannot turn on the spot).
    const float reach = onFoot ? 0.9f : 6.0f;
    // The last corner is not passed over, so there is always a point to aim at; arrival is settled
    // by the "within" test above.
    while (pathIndex_ + 1 < path_.size() &&
           std::hypot(path_[pathIndex_].x - p.x, path_[pathIndex_].z - p.z) <= reach)
        ++pathIndex_;
    const engine::Vector3 aim = path_[std::min(pathIndex_, path_.size() - 1)];

    // Headway, every two seconds: none on foot means a jump over what is in the way; none in a vehicle that
    // wants to move means backing up and turning, then a fresh look for the way.
    if (now >= progressCheckAt_) {
        const float moved = std::hypot(p.x - progressFrom_.x, p.z - progressFrom_.z);
        const bool waiting = !onFoot && lastDriveBlocked_;
        // Standing still behind something that blocks the road, or while already backing out, does
        // not count as stuck.
        if (moved < (onFoot ? 0.5f : 1.5f) && !waiting && now >= reverseUntil_) {
            if (onFoot) {
                device_->Tap(GameManager::Instance ? GameManager::Instance->Keycode_Jump
                                                   : engine::KeyCode::Space);
            } else {
                reverseUntil_ = now + 1.5;
            }
            // Brings the next plan forward to just after the 1.5 s of reversing, so that it starts
            // from where the vehicle ends up. A plan due sooner is kept.
            replanAt_ = std::min(replanAt_, now + 1.6);
        }
        progressFrom_ = p;
        progressCheckAt_ = now + 2.0;
    }
    if (onFoot) {
        const float dx = aim.x - p.x, dz = aim.z - p.z;
        float yaw = 0.0f;
        if (hero->thirdPersonController && hero->thirdPersonController->mainCamera)
            yaw = hero->thirdPersonController->mainCamera->transform().eulerAngles().y;
        else if (engine::Camera* camera = engine::Camera::main())
            yaw = camera->transform().eulerAngles().y;
        const float angle = std::atan2(dx, dz) - yaw * engine::Mathf::Deg2Rad;
        const engine::Vector2 direction(std::sin(angle), std::cos(angle));
        // Pressed here and not in BeginStep, because the step may begin in a vehicle and go on
        // foot later. EndStep releases it.
        if (step.sprint && !OnScreenControls() && GameManager::Instance)
            device_->Press(GameManager::Instance->Keycode_Sprint);
        if (OnScreenControls())
            SteerWithJoystick(direction * (step.sprint ? 1.0f : kWalkPush));
        else
            device_->SetLeftStick(direction);
        return false;
    }
    if (now < reverseUntil_) {
        // Backing out: reverse with the wheels turned away from the way on.
        const engine::Vector3 forward = vehicle->transform().forward();
        const float turn = engine::Vector3::SignedAngle(engine::Vector3(forward.x, 0.0f, forward.z),
                                                        engine::Vector3(aim.x - p.x, 0.0f, aim.z - p.z),
                                                        engine::Vector3::up());
        device_->Release(engine::KeyCode::W);
        device_->Press(engine::KeyCode::S);
        // In reverse the nose swings away from the side the wheels point to. With the way on to
        // the right (turn above 0) steering left brings the nose round to the right, towards the
        // next corner.
        if (turn > 0.0f) {
            device_->Press(engine::KeyCode::A);
            device_->Release(engine::KeyCode::D);
        } else {
            device_->Press(engine::KeyCode::D);
            device_->Release(engine::KeyCode::A);
        }
        // Reversing bypasses DriveToward, so lastDrive_ is out of date by the whole stretch.
        // Measured over one frame, 3 m in 1/60 s would read as 648 km/h and set the brake.
        hasLastDrive_ = false;
        return false;
    }
    // Waiting behind something that does not move: after a while, go round it.
    if (lastDriveBlocked_) {
        // A negative value means that no wait is running, so the clock is set once, at the start
        // of the wait. After 6 s the obstacle is ignored for 2.5 s; if the vehicle is still
        // blocked then, a new wait of 6 s begins.
        if (blockedSince_ < 0.0) blockedSince_ = now;
        if (now - blockedSince_ > 6.0) {
            pushOnUntil_ = now + 2.5;
            blockedSince_ = -1.0;
        }
    } else {
        blockedSince_ = -1.0;
    }
    DriveToward(aim.x, aim.z, step.speed, 0.0f, now < pushOnUntil_);
    return false;
}

void PlayerAutopilot::SetKey(engine::KeyCode key, bool down) {
    if (down)
        device_->Press(key);
    else
        device_->Release(key);
}

// Keeps one finger on the named button of whichever vehicle group is active, or lifts it for null.
// It is called every frame, so a button already held is left alone rather than touched again. The
// name is stored as a pointer, so callers must pass text that lasts, such as a literal.
void PlayerAutopilot::HoldPedal(int finger, const char* button) {
    const char*& held = pedalHeld_[finger == kPedalFinger ? 0 : 1];
    // The text is compared as well, because equal literals need not share an address.
    if (held == button || (held && button && std::string_view(held) == button)) return;
    if (held) device_->EndTouch(finger);
    // Stays null if no active group shows the button, and the next call then tries again.
    held = nullptr;
    if (!button) return;
    GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    for (engine::GameObject* group :
         {hud ? hud->CarControls.get() : nullptr, hud ? hud->BikeControls.get() : nullptr}) {
        if (!group || !group->activeInHierarchy()) continue;
        engine::Transform* t = group->transform().Find(std::string("Buttons/") + button);
        auto* rect = t ? t->gameObject().GetComponent<engine::RectTransform>() : nullptr;
        if (!rect || !t->gameObject().activeInHierarchy()) continue;
        const auto corners = rect->GetWorldCorners();
        device_->BeginTouch(finger,
                            {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f});
        held = button;
        return;
    }
}

// Lets go of both the keys and the pedal fingers whatever the control scheme, because backing out
// in GoTo presses keys even with on-screen controls. It also forgets the last position, so the
// next drive does not measure its speed from there.
void PlayerAutopilot::ReleaseDriving() {
    for (engine::KeyCode key :
         {engine::KeyCode::W, engine::KeyCode::S, engine::KeyCode::A, engine::KeyCode::D})
        device_->Release(key);
    HoldPedal(kPedalFinger, nullptr);
    HoldPedal(kSteerFinger, nullptr);
    hasLastDrive_ = false;
}

// Can be called while the script runs. "stepsDone" counts the steps that have ended, including
// those that timed out or were missing their target; the outcome of each stands in the timeline.
nlohmann::ordered_json PlayerAutopilot::ToJson() const {
    nlohmann::ordered_json out;
    out["script"] = name_;
    out["controls"] = std::string(ControlSchemeName(
        GameManager::UsesKeyboardMouse() ? ControllerType::KeyboardMouse : ControllerType::Mobile));
    out["steps"] = steps_.size();
    out["stepsDone"] = current_;
    out["finished"] = finished();
    nlohmann::ordered_json timeline = nlohmann::ordered_json::array();
    for (const Record& r : timeline_) {
        nlohmann::ordered_json entry;
        entry["step"] = r.what;
        // Times are seconds since the script started, rounded to milliseconds: 1.23456 becomes
        // 1.235. A step still running shows 0 as its end.
        entry["startedAt"] = std::round(r.startedAt * 1000.0) / 1000.0;
        entry["endedAt"] = std::round(r.endedAt * 1000.0) / 1000.0;
        entry["outcome"] = r.outcome.empty() ? "running" : r.outcome;
        timeline.push_back(std::move(entry));
    }
    out["timeline"] = std::move(timeline);
    return out;
}

}  // namespace MetroSandbox
