/*
 * Turns start-up log lines, scene loads and direct calls into one time-stamped list. While
 * listening, a log sink matches each line against a table of known messages, and a scene listener
 * records the scene's name; both paths end in the same bounded append. All state sits in one
 * object behind a mutex, which must not be held while calling into the log or the scene manager.
 */
#include "sdk/core/StartupTimeline.h"

#include <array>
#include <cmath>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/core/ResetHooks.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"

namespace {

constexpr std::string_view kSdkPrefix = "Yieldra: ";
constexpr std::string_view kPlaceSeparator = " : ";

// How an announcing SDK line reads: its message starts with `prefix`. With `placeFromRest` the rest of the
// message (without a final full stop) is the calling place; otherwise it is the detail.
struct LinePattern {
    std::string_view prefix;
    std::string_view step;
    bool placeFromRest;
};

// Matching is case-sensitive and the first hit wins, so rewording one of these log messages loses
// its step without any error. Keep the array size equal to the number of rows: a spare row would
// have an empty prefix, which matches every SDK message.
constexpr std::array<LinePattern, 14> kPatterns = {{
    {"Call sent to Load Main Menu Scene.", "main menu loading, activation held", false},
    {"User Type is ", "user type known", false},
    {"User Play Day is ", "session counted, play day", false},
    {"User is Child, Consent Value False", "consent skipped for a child", false},
    {"Error in OnConsentInfoUpdated", "consent update failed", false},
    {"Consent Fail Safe Applied.", "consent fail-safe applied", false},
    {"Consent Form Fail Safe Applied.", "consent form fail-safe applied", false},
    {"LoadAndShowConsentFormIfRequired", "consent settled", false},
    {"Call Sent to Initialize Firebase Method", "Firebase start", false},
    {"Firebase Remote Config is active.", "remote configuration active", false},
    {"Calling Start Logic From ", "hand-over fired", true},
    {"CanCallStartupScene from ", "hand-over to the ad start-up", false},
    {"Cannot Call StartOpenAdLogic because of the check.", "hand-over refused, already done", false},
    {"Call sent to Show MainMenu from ", "main menu activation allowed", true},
}};

struct State {
    std::mutex mutex;
    std::vector<StartupTimeline::Step> steps;
    // Kept so that the very same sink can be removed later; a non-null value also means that
    // listening is in force.
    std::shared_ptr<engine::LogSink> sink;
    // Zero stands for no registered listener.
    int sceneListener = 0;
};

State& Shared() {
    static State state;
    return state;
}

void Append(StartupTimeline::Step step) {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    // The limit is checked under the same lock as the insertion, so two threads cannot both take
    // the last place. Step 513 and later are dropped and the earliest 512 stay.
    if (state.steps.size() >= StartupTimeline::kMaxSteps) return;
    state.steps.push_back(std::move(step));
}

std::string_view WithoutFullStop(std::string_view text) {
    if (!text.empty() && text.back() == '.') text.remove_suffix(1);
    return text;
}

// Watches the engine log for the SDK's start-up lines. Runs under the log's lock: it only parses and
// appends, and never logs.
class TimelineSink : public engine::LogSink {
public:
    void Write(const engine::LogRecord& record) override {
        StartupTimeline::Step step;
        // Most log lines are not start-up lines and leave here, before the clock or the timeline's
        // lock is touched.
        if (!StartupTimeline::StepFromSdkLine(record.message, step)) return;
        step.t = engine::Time::Realtime();
        Append(std::move(step));
    }
};

}  // namespace

// Splits off the prefix, then the place up to the first " : ", then compares the message with the
// table. "Yieldra: Yieldra : User Type is Adult." gives the step "user type known", place
// "Yieldra" and detail "Adult". On false, out is untouched; on true its time is still left for the
// caller to set.
bool StartupTimeline::StepFromSdkLine(std::string_view line, Step& out) {
    if (line.substr(0, kSdkPrefix.size()) != kSdkPrefix) return false;
    line.remove_prefix(kSdkPrefix.size());
    const std::size_t separator = line.find(kPlaceSeparator);
    if (separator == std::string_view::npos) return false;
    const std::string_view place = line.substr(0, separator);
    const std::string_view message = line.substr(separator + kPlaceSeparator.size());
    for (const LinePattern& pattern : kPatterns) {
        if (message.substr(0, pattern.prefix.size()) != pattern.prefix) continue;
        const std::string_view rest = WithoutFullStop(message.substr(pattern.prefix.size()));
        out.step = std::string(pattern.step);
        if (pattern.placeFromRest) {
            out.place = std::string(rest);
            // The caller may pass a Step that was used before, so an old detail has to go.
            out.detail.clear();
        } else {
            out.place = place.empty() ? "Yieldra" : std::string(place);
            out.detail = std::string(rest);
        }
        return true;
    }
    return false;
}

void StartupTimeline::Record(std::string_view step, std::string_view place, std::string_view detail) {
    Append(Step{engine::Time::Realtime(), std::string(step), std::string(place), std::string(detail)});
}

// Returns a copy made under the lock, so callers can walk it while other threads keep recording.
std::vector<StartupTimeline::Step> StartupTimeline::Steps() {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.steps;
}

nlohmann::ordered_json StartupTimeline::ToJson() {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Step& step : Steps()) {
        // Milliseconds are plenty for a start-up timeline, and keep the report readable.
        const double t = std::round(step.t * 1000.0) / 1000.0;
        // The rounding turns 1.23456 into 1235 / 1000, that is 1.235. Only the report is rounded;
        // the stored step keeps the full value.
        nlohmann::ordered_json entry = {{"t", t}, {"step", step.step}, {"place", step.place}};
        if (!step.detail.empty()) entry["detail"] = step.detail;
        list.push_back(std::move(entry));
    }
    return list;
}

void StartupTimeline::Clear() {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.steps.clear();
}

void StartupTimeline::Listen() {
    State& state = Shared();
    std::shared_ptr<engine::LogSink> sink = std::make_shared<TimelineSink>();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        // Filling the slot under the lock before registering anything makes a repeated or
        // concurrent call return here, so no line is recorded twice.
        if (state.sink) return;
        state.sink = sink;
    }
    // Neither call runs under the timeline's lock: the log's lock is taken before it (the sink's writes).
    const int listener = engine::SceneManager::AddSceneLoadedListener([](engine::Scene& scene, auto) {
        StartupTimeline::Record("scene active", "SceneManager", scene.name);
    });
    {
        // The listener's number exists only after registration, hence a second, separate lock to
        // store it.
        std::lock_guard<std::mutex> lock(state.mutex);
        state.sceneListener = listener;
    }
    engine::Debug::AddSink(std::move(sink));
}

// Takes both registrations out of the shared state under the lock and undoes them after releasing
// it. Removing the sink with the lock held could deadlock with a log write that holds the log's
// lock and waits for this one. A second call finds null and 0 and does nothing.
void StartupTimeline::StopListening() {
    State& state = Shared();
    std::shared_ptr<engine::LogSink> sink;
    int listener = 0;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        sink = std::move(state.sink);
        state.sink.reset();
        listener = std::exchange(state.sceneListener, 0);
    }
    if (sink) engine::Debug::RemoveSink(sink);
    if (listener != 0) engine::SceneManager::RemoveSceneLoadedListener(listener);
}

bool StartupTimeline::IsListening() {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.sink != nullptr;
}

// An empty timeline, not listening, for every test world (engine/core/ResetHooks.h).
const engine::ResetHooks::Registrar kResetHook("StartupTimeline", [] {
    // Stopping comes first, so that a line logged in between cannot add a step to the list just
    // emptied.
    StartupTimeline::StopListening();
    StartupTimeline::Clear();
});
