#pragma once
// A whole simulated platform on a virtual clock that the test advances frame by frame, and a thread-safe
// recorder of answers (time, thread, value) for tests of the simulations.

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ScenarioLoader.h"
#include "platform/SimulatedPlatform.h"

namespace platform::testing {

struct RecordedAnswer {
    double t = 0.0;
    bool onMainThread = false;
    std::string value;
};

class AnswerRecorder {
public:
    explicit AnswerRecorder(ServiceRuntime& runtime) : runtime_(runtime) {}

    void Add(std::string value) {
        RecordedAnswer a{runtime_.Now(), runtime_.IsMainThread(), std::move(value)};
        std::lock_guard<std::mutex> lock(mutex_);
        answers_.push_back(std::move(a));
    }
    std::vector<RecordedAnswer> answers() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return answers_;
    }
    std::vector<std::string> values() const {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::string> v;
        for (const auto& a : answers_) v.push_back(a.value);
        return v;
    }

    // Keeps an object (a banner view, an ad) alive as long as the recorder.
    void Keep(std::shared_ptr<void> object) { kept_.push_back(std::move(object)); }

private:
    ServiceRuntime& runtime_;
    mutable std::mutex mutex_;
    std::vector<RecordedAnswer> answers_;
    std::vector<std::shared_ptr<void>> kept_;
};

class SimulationHarness {
public:
    // Frames of 1/64 s keep the virtual time exact in binary.
    static constexpr double kFrame = 1.0 / 64.0;

    explicit SimulationHarness(const std::string& scenarioJson = "{}",
                               SimulatedPlatform::Options options = {}) {
        std::string error;
        if (!ParseScenario(scenarioJson, scenario_, error))
            throw std::runtime_error("bad test scenario: " + error);
        settings_.admobAppId = "ca-app-pub-0000000000000000~1234567890";
        settings_.maxSdkKey = "max-secret-key-0123456789abcdef";
        settings_.solarEngineAppKey = "solar-secret-key-8e21b7c4";
        settings_.byteBrewGameId = "bb-game";
        settings_.byteBrewSecretKey = "bb-secret-key-9a7d6c5b";
        platform_ = std::make_unique<SimulatedPlatform>(
            scenario_, settings_, [this] { return now_; }, options);
        platform_->runtime().log().SetCapture(true);
        platform_->Start({});
    }

    SimulatedPlatform& platform() { return *platform_; }
    ServiceRuntime& runtime() { return platform_->runtime(); }
    const ServiceSettings& settings() const { return settings_; }
    double now() const { return now_; }

    // One frame: the clock moves, due work runs, and the worker finishes what it was handed.
    void Step() {
        now_ += kFrame;
        platform_->Pump();
        platform_->runtime().WaitForWorkerIdle();
    }
    // One frame without waiting for the worker: its answers may land while the test goes on.
    void StepConcurrently() {
        now_ += kFrame;
        platform_->Pump();
    }
    void RunFor(double seconds) {
        double end = now_ + seconds;
        while (now_ + kFrame / 2 < end) Step();
    }

private:
    double now_ = 0.0;
    Scenario scenario_;
    ServiceSettings settings_;
    std::unique_ptr<SimulatedPlatform> platform_;
};

}  // namespace platform::testing
