/*
 * Lets a test check the order of engine callbacks across several components: they append to one
 * list, which is then compared whole or filtered by tag. The list is held by reference, so it has
 * to outlive its probes, including their OnDestroy when the world goes away.
 */
#pragma once
// Probe: a component that records every lifecycle callback as "<tag>:<Hook>" into a shared event list.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace ruzo::test {

using EventLog = std::vector<std::string>;

class Probe : public engine::Component {
public:
    Probe(EventLog& log, std::string tag) : log_(log), tag_(std::move(tag)) {}

    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void FixedUpdate() override {
        Record("FixedUpdate");
        // Read inside the callback to show what deltaTime is during a fixed step; the latest value
        // is kept.
        fixedDeltaSeen = engine::Time::deltaTime;
    }
    void Update() override { Record("Update"); }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }
    void OnApplicationFocus(bool f) override { Record(f ? "Focus:1" : "Focus:0"); }
    void OnApplicationPause(bool p) override { Record(p ? "Pause:1" : "Pause:0"); }
    void OnApplicationQuit() override { Record("Quit"); }

    float fixedDeltaSeen = 0.0f;

private:
    void Record(const char* hook) { log_.push_back(tag_ + ":" + hook); }
    EventLog& log_;
    std::string tag_;
};

// The events of `log` with the given tag prefix, in order.
inline std::vector<std::string> Only(const EventLog& log, const std::string& tag) {
    std::vector<std::string> out;
    // The colon belongs to the match, so tag "a" does not pick up "ab:Update". Just the tag is cut
    // off: "a:Focus:1" becomes "Focus:1".
    for (const auto& e : log)
        if (e.rfind(tag + ":", 0) == 0) out.push_back(e.substr(tag.size() + 1));
    return out;
}

}  // namespace ruzo::test
