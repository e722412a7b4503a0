/*
 * Plays a JSON list of steps against the menus as mouse and keyboard input. LoadScript checks the
 * whole text before steps_ is replaced, and Update then holds playback until the main menu is
 * active. From there BeginStep opens a timeline record, RunStep is polled until it reports the
 * end, and EndStep closes the record and advances current_. These three share current_,
 * stepRunning_, acted_ and skip_, so they must keep that order. Awake has to create device_ first,
 * because Update does nothing without it.
 */
#include "frontend/MenuAutopilot.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInputDevice.h"
#include "engine/log/Debug.h"
#include "engine/storage/JsonText.h"
#include "engine/storage/JsonUtility.h"
#include "engine/storage/TextFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "frontend/MainMenuManager.h"
#include "frontend/MenuJournal.h"

using nlohmann::json;

namespace {

// A function-local static is constructed on first use, so a hook can be set before an autopilot
// exists. It starts empty, and RunStep checks for that before calling it.
MenuAutopilot::ScreenshotHook& Hook() {
    static MenuAutopilot::ScreenshotHook hook;
    return hook;
}

// Awake overwrites this, so with two autopilots alive Current() gives the one that woke last.
engine::Ref<MenuAutopilot> current;

// A missing key counts as success and leaves out untouched, so the caller's default stands:
// without "timeout" a step keeps 10 seconds. Only a wrong type or a non-finite value fails.
bool Number(const json& step, const char* key, float& out, std::string& why) {
    auto it = step.find(key);
    if (it == step.end()) return true;
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
        why = fmt::format("\"{}\" must be a number", key);
        return false;
    }
    out = static_cast<float>(it->get<double>());
    return true;
}

// Same contract as Number. An empty string is accepted, so a caller that needs a value must test
// for empty itself.
bool Text(const json& step, const char* key, std::string& out, std::string& why) {
    auto it = step.find(key);
    if (it == step.end()) return true;
    if (!it->is_string()) {
        why = fmt::format("\"{}\" must be a string", key);
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// Builds the wording the timeline and the timeout warning use for a step. Two scenes A and B give
// "wait for scene A or B", with the separator added only once names holds something.
std::string Describe(const MenuAutopilot::Step& s) {
    using K = MenuAutopilot::StepKind;
    switch (s.kind) {
        case K::Wait:
            return fmt::format("wait {}s", s.seconds);
        case K::Click:
            return "click " + s.target;
        case K::Key:
            return fmt::format("key {}", engine::KeyCodeName(s.key));
        case K::Type:
            return "type \"" + s.text + "\"";
        case K::Drag:
            return fmt::format("drag {} by {}", s.target, s.dy);
        case K::WaitFor:
            return fmt::format("wait for {} {}", s.target, s.active ? "shown" : "hidden");
        case K::WaitScene: {
            std::string names;
            for (const std::string& n : s.scenes) names += (names.empty() ? "" : " or ") + n;
            return "wait for scene " + names;
        }
        case K::Screenshot:
            return "screenshot " + s.text;
    }
    return "?";
}

// Corners 0 and 2 are diagonally opposite, so their average is the middle even for a rotated
// rectangle: (100, 50) and (300, 90) give (200, 70). An object without a RectTransform yields
// zero.
engine::Vector2 Centre(const engine::GameObject& object) {
    const auto* rect = object.GetComponent<engine::RectTransform>();
    if (rect == nullptr) return engine::Vector2::zero();
    const auto c = rect->GetWorldCorners();
    return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

// Screen pixels per unit of the canvas `object` is drawn on (1 off a canvas).
float CanvasScale(const engine::GameObject& object) {
    // Climbs to the nearest canvas but takes the scale from its root canvas, so nested canvases
    // give the same answer. A scale that is not positive is replaced by 1, which keeps a drag from
    // collapsing to nothing or turning round.
    for (const engine::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        if (auto* canvas = t->gameObject().GetComponent<engine::Canvas>()) {
            const float scale = canvas->rootCanvas()->EffectiveScaleFactor();
            return scale > 0.0f ? scale : 1.0f;
        }
    }
    return 1.0f;
}

// True when object is root itself or lies anywhere below it. A null object, such as a raycast that
// hit nothing, is under no root.
bool IsUnder(const engine::GameObject* object, const engine::GameObject& root) {
    for (const engine::Transform* t = object != nullptr ? &object->transform() : nullptr; t != nullptr;
         t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

}  // namespace

MenuAutopilot::MenuAutopilot() = default;
MenuAutopilot::~MenuAutopilot() = default;

MenuAutopilot* MenuAutopilot::Current() {
    return current.get();
}

void MenuAutopilot::SetScreenshotHook(ScreenshotHook hook) {
    Hook() = std::move(hook);
}

bool MenuAutopilot::IsMenuScript(std::string_view text) {
    json document;
    std::string error;
    if (!engine::JsonText::Parse(text, document, error)) return false;  // the reader says what is wrong
    // A list or bare value at the top level has no keys to search, so it is mapped to end() and
    // refused. "menu": 1 is refused too, because only a boolean counts.
    auto it = document.is_object() ? document.find("menu") : document.end();
    return it != document.end() && it->is_boolean() && it->get<bool>();
}

// Steps are gathered in a local list and stored only after the last check, so a refused script
// leaves the previous one and its progress as they were. Step numbers in messages count from 1.
bool MenuAutopilot::LoadScript(std::string_view text, std::string* error) {
    // Logs the message, hands it to the caller if asked, and returns false so that each check can
    // return it directly.
    auto fail = [&](std::string message) {
        message = "menu autoplay script: " + message;
        engine::Debug::LogError(message);
        if (error) *error = message;
        return false;
    };
    json document;
    std::string parseError;
    if (!engine::JsonUtility::Parse(text, document, &parseError, "menu autoplay script"))
        return fail(parseError);
    if (!document.is_object()) return fail("the top level must be an object");
    // An empty list is accepted; started() and finished() then turn true together once the menu is
    // up.
    auto stepsIt = document.find("steps");
    if (stepsIt == document.end() || !stepsIt->is_array()) return fail("\"steps\" must be a list");
    std::vector<Step> steps;
    for (std::size_t i = 0; i < stepsIt->size(); ++i) {
        const json& entry = (*stepsIt)[i];
        const std::string where = fmt::format("step {}", i + 1);
        if (!entry.is_object()) return fail(where + " is not an object");
        auto doIt = entry.find("do");
        if (doIt == entry.end() || !doIt->is_string()) return fail(where + " has no \"do\"");
        const std::string kind = doIt->get<std::string>();
        Step step;
        // Names are compared exactly, so "waitfor" is an unknown action. A new StepKind needs an
        // entry here as well as a case in Describe and RunStep.
        static const std::pair<const char*, StepKind> kKinds[] = {{"wait", StepKind::Wait},
                                                                  {"click", StepKind::Click},
                                                                  {"key", StepKind::Key},
                                                                  {"type", StepKind::Type},
                                                                  {"drag", StepKind::Drag},
                                                                  {"waitFor", StepKind::WaitFor},
                                                                  {"waitScene", StepKind::WaitScene},
                                                                  {"screenshot", StepKind::Screenshot}};
        bool known = false;
        for (const auto& [kindName, value] : kKinds) {
            if (kind == kindName) {
                step.kind = value;
                known = true;
            }
        }
        if (!known) return fail(fmt::format("{}: unknown action \"{}\"", where, kind));
        std::string why;
        float frames = static_cast<float>(step.frames);
        // These fields are read for each kind of step, so a wrong type is refused even where the
        // action ignores the field. "name" is read after "text" into the same member and wins when
        // both are present.
        if (!Number(entry, "seconds", step.seconds, why) || !Number(entry, "timeout", step.timeout, why) ||
            !Number(entry, "dy", step.dy, why) || !Number(entry, "frames", frames, why) ||
            !Text(entry, "target", step.target, why) || !Text(entry, "text", step.text, why) ||
            !Text(entry, "name", step.text, why) || !Text(entry, "ifShown", step.ifShown, why) ||
            !Text(entry, "ifHidden", step.ifHidden, why))
            return fail(where + ": " + why);
        if (step.seconds < 0.0f || step.timeout <= 0.0f || frames < 1.0f || frames > 600.0f)
            return fail(where + ": times must be positive and a drag 1 to 600 frames long");
        // The range check above has already limited frames to 1 to 600, so the cast cannot
        // overflow. It drops a fraction: 12.7 becomes 12.
        step.frames = static_cast<int>(frames);
        if (auto it = entry.find("active"); it != entry.end()) {
            if (!it->is_boolean()) return fail(where + ": \"active\" must be true or false");
            step.active = it->get<bool>();
        }
        if ((step.kind == StepKind::Click || step.kind == StepKind::Drag || step.kind == StepKind::WaitFor) &&
            step.target.empty())
            return fail(where + " needs a \"target\"");
        if (step.kind == StepKind::Key) {
            std::string keyName;
            if (!Text(entry, "key", keyName, why) || keyName.empty()) return fail(where + " needs a \"key\"");
            // A name that parses to KeyCode::None is refused as well, since a tap needs a real
            // key.
            auto key = engine::ParseKeyCode(keyName);
            if (!key || *key == engine::KeyCode::None)
                return fail(fmt::format("{}: unknown key \"{}\"", where, keyName));
            step.key = *key;
        }
        if (step.kind == StepKind::WaitScene) {
            // "scene" and "scenes" add up: "scene": "A" with "scenes": ["B"] waits for A or B. An
            // empty "scene" counts as absent.
            std::string one;
            if (!Text(entry, "scene", one, why)) return fail(where + ": " + why);
            if (!one.empty()) step.scenes.push_back(one);
            if (auto it = entry.find("scenes"); it != entry.end()) {
                if (!it->is_array()) return fail(where + ": \"scenes\" must be a list of names");
                for (const json& n : *it) {
                    if (!n.is_string()) return fail(where + ": \"scenes\" must be a list of names");
                    step.scenes.push_back(n.get<std::string>());
                }
            }
            if (step.scenes.empty()) return fail(where + " needs a \"scene\"");
        }
        steps.push_back(std::move(step));
    }
    // The name is optional. A missing or non-string one is no error and keeps the current name_,
    // which starts as "menu".
    if (auto nameIt = document.find("name"); nameIt != document.end() && nameIt->is_string())
        name_ = nameIt->get<std::string>();
    // Nothing below can fail, so the new script and the reset progress take effect together.
    // Clearing started_ makes Update wait for the menu again and take a new zero time.
    steps_ = std::move(steps);
    timeline_.clear();
    current_ = 0;
    started_ = false;
    stepRunning_ = false;
    return true;
}

// A file that cannot be read is reported like a bad script and leaves the loaded one in place.
bool MenuAutopilot::LoadScriptFile(const std::string& path, std::string* error) {
    std::string text;
    std::string why;
    if (!engine::TextFile::Read(path, "the file", text, why)) {
        const std::string message = "menu autoplay script: " + why;
        engine::Debug::LogError(message);
        if (error) *error = message;
        return false;
    }
    return LoadScript(text, error);
}

// The object is made before the script is read, because the component does the reading. A refused
// script therefore destroys the object again, with error already filled by LoadScriptFile.
MenuAutopilot* MenuAutopilot::Spawn(const std::string& path, std::string* error) {
    engine::GameObject* object = engine::GameObject::Create("MenuAutopilot");
    if (!object) {
        if (error) *error = "menu autoplay script: no running engine";
        return nullptr;
    }
    engine::Object::DontDestroyOnLoad(object);
    auto* pilot = object->AddComponent<MenuAutopilot>();
    if (!pilot || !pilot->LoadScriptFile(path, error)) {
        engine::Object::Destroy(object);
        return nullptr;
    }
    return pilot;
}

void MenuAutopilot::Awake() {
    device_ = std::make_unique<engine::ScriptedInputDevice>();
    current = this;
}

void MenuAutopilot::OnDestroy() {
    // Releases whatever a half-played step still holds, such as the button in a drag, while the
    // device still exists. After the reset Update returns at once.
    if (device_) device_->ReleaseEverything();
    device_.reset();
}

// nullptr means "not now" as well as "not there", so RunStep asks again each frame until the
// timeout. An object without a Selectable passes the interactable test but must still be the one
// hit.
engine::GameObject* MenuAutopilot::Target(const std::string& name, bool needInteractable) {
    engine::GameObject* object = engine::GameObject::Find(name);
    if (object == nullptr || !object->activeInHierarchy()) return nullptr;
    if (needInteractable) {
        if (auto* widget = object->GetComponent<engine::Selectable>(); widget && !widget->IsInteractable())
            return nullptr;
        // Only what a player could press: the widget is the topmost thing under its centre.
        engine::EventSystem* events = engine::EventSystem::current();
        if (events == nullptr) return nullptr;
        // The hit may be a child such as a button's label, so the target's whole subtree counts.
        // Something drawn over the target makes this fail, and the click keeps waiting.
        if (!IsUnder(events->Raycast(Centre(*object)).gameObject.get(), *object)) return nullptr;
    }
    return object;
}

void MenuAutopilot::BeginStep() {
    const Step& step = steps_[current_];
    auto shown = [](const std::string& objectName) {
        engine::GameObject* object = engine::GameObject::Find(objectName);
        return object != nullptr && object->activeInHierarchy();
    };
    // Conditions are tested once, as the step comes up, and later changes do not matter. With both
    // given, both must hold. An object that is not found counts as hidden, so it satisfies
    // "ifHidden".
    skip_ =
        (!step.ifShown.empty() && !shown(step.ifShown)) || (!step.ifHidden.empty() && shown(step.ifHidden));
    stepRunning_ = true;
    acted_ = false;
    stepStart_ = engine::Time::unscaledTime;
    // Opens the record with an empty outcome, which ToJson shows as "running" until EndStep fills
    // it in.
    timeline_.push_back({Describe(steps_[current_]), stepStart_ - startTime_, 0.0, ""});
}

// Called once a frame while the step lasts; false means call again. The outcome is preset to
// "done", so only a skip or a timeout has to change it.
bool MenuAutopilot::RunStep(const char** outcome) {
    const Step& step = steps_[current_];
    const double elapsed = engine::Time::unscaledTime - stepStart_;
    *outcome = "done";
    if (skip_) {
        *outcome = "skipped";
        return true;
    }
    // Input already scheduled: the step is over once the device has played it and the menu saw it.
    if (acted_) return device_->idle();
    // Consulted only after a lookup or comparison has failed, so a target that turns up on the
    // very frame the time runs out is still used. Wait ignores it: 30 seconds with a timeout of 10
    // lasts 30.
    const bool timedOut = elapsed >= step.timeout;
    switch (step.kind) {
        case StepKind::Wait:
            return elapsed >= step.seconds;
        case StepKind::Click:
        case StepKind::Drag: {
            // Only a click demands a pressable, topmost widget. A drag needs just an active
            // object, since the list it moves may have no Selectable.
            engine::GameObject* object = Target(step.target, step.kind == StepKind::Click);
            if (object == nullptr) {
                if (timedOut) *outcome = "timeout";
                return timedOut;
            }
            const engine::Vector2 at = Centre(*object);
            device_->MoveMouseTo(at, 0);
            if (step.kind == StepKind::Click) {
                device_->Click(engine::MouseButton::Left, at, 1);
            } else {
                // Turns canvas units into screen pixels: a dy of -76 at scale 1.5 moves the mouse
                // by -114.
                const float pixels = step.dy * CanvasScale(*object);
                device_->Drag(engine::MouseButton::Left, at, at + engine::Vector2(0.0f, pixels), step.frames,
                              1);
            }
            // Without this flag the next frame would schedule the same input again instead of
            // waiting for the device to become idle.
            acted_ = true;
            return false;
        }
        case StepKind::Key:
            device_->Tap(step.key);
            acted_ = true;
            return false;
        case StepKind::Type:
            device_->TypeText(step.text);
            acted_ = true;
            return false;
        case StepKind::WaitFor: {
            // Looks the object up directly, because Target would also report a covered one as
            // missing. Waiting for "active": false succeeds at once if no such object exists.
            engine::GameObject* object = engine::GameObject::Find(step.target);
            const bool shown = object != nullptr && object->activeInHierarchy();
            if (shown == step.active) return true;
            if (timedOut) *outcome = "timeout";
            return timedOut;
        }
        case StepKind::WaitScene: {
            const std::string& active = engine::SceneManager::GetActiveScene().name;
            for (const std::string& scene : step.scenes)
                if (active == scene) return true;
            if (timedOut) *outcome = "timeout";
            return timedOut;
        }
        case StepKind::Screenshot:
            // The hook runs within this call and the step ends in the same frame. The journal gets
            // its note with or without a hook.
            if (Hook()) Hook()(step.text);
            MenuJournal::Note("screenshot " + step.text);
            return true;
    }
    return true;
}

// BeginStep adds exactly one record per step, so the last record belongs to the current one. The
// warning must come before current_ moves on, or its step number would be one too high.
void MenuAutopilot::EndStep(const char* outcome) {
    Record& record = timeline_.back();
    record.endedAt = engine::Time::unscaledTime - startTime_;
    record.outcome = outcome;
    if (std::string_view(outcome) == "timeout")
        engine::Debug::LogWarning(
            fmt::format("menu autoplay: step {} ({}) ended by {}", current_ + 1, record.what, outcome));
    stepRunning_ = false;
    ++current_;
}

void MenuAutopilot::Update() {
    if (!device_) return;
    if (!started_) {
        // The menu is checked only until playback starts. Later it may disappear, as when a script
        // follows the game into another scene, and the steps go on.
        MainMenuManager* menu = MainMenuManager::Instance.get();
        if (menu == nullptr || !menu->gameObject().activeInHierarchy()) return;
        started_ = true;
        startTime_ = engine::Time::unscaledTime;
        engine::Debug::Log(
            fmt::format("menu autoplay: script \"{}\" starts ({} steps)", name_, steps_.size()));
    }
    // Steps that need no input follow each other in one frame; one that schedules input waits for it.
    while (current_ < steps_.size()) {
        // A step that spans several frames is begun once. Beginning it again would restart its
        // timeout and add a second record.
        if (!stepRunning_) BeginStep();
        const char* outcome = "done";
        // Leaving the loop keeps current_ and stepRunning_, so the next frame resumes this step.
        if (!RunStep(&outcome)) break;
        EndStep(outcome);
        // Logged once, since the loop is not entered again after the last step.
        if (current_ >= steps_.size())
            engine::Debug::Log(fmt::format("menu autoplay: script \"{}\" finished", name_));
    }
}

// May be called in mid-run, when "stepsDone" is also the index of the step in progress. The
// ordered JSON type keeps the keys as inserted.
nlohmann::ordered_json MenuAutopilot::ToJson() const {
    nlohmann::ordered_json out;
    out["script"] = name_;
    out["steps"] = steps_.size();
    out["stepsDone"] = current_;
    out["finished"] = finished();
    nlohmann::ordered_json timeline = nlohmann::ordered_json::array();
    for (const Record& r : timeline_) {
        nlohmann::ordered_json entry;
        entry["step"] = r.what;
        // Rounds to milliseconds: 1.23456 becomes 1.235.
        entry["startedAt"] = std::round(r.startedAt * 1000.0) / 1000.0;
        entry["endedAt"] = std::round(r.endedAt * 1000.0) / 1000.0;
        entry["outcome"] = r.outcome.empty() ? "running" : r.outcome;
        timeline.push_back(std::move(entry));
    }
    out["timeline"] = std::move(timeline);
    return out;
}
