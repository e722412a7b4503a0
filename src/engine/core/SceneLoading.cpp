/*
 * Runs a load's preparation steps in the order they were added, one per call, and then its build.
 * Each finished step adds its weight to a running sum, from which fraction() takes the progress.
 * Exceptions are logged here and do not reach the caller.
 */
#include "engine/core/SceneLoading.h"

#include <exception>

#include "engine/log/Debug.h"

namespace engine {

void SceneLoading::AddStep(std::string name, Step step, float weight) {
    // The negated test also catches NaN; the upper bound stops infinity from turning the fraction
    // into NaN.
    if (!(weight > 0.0f) || weight > 1e30f) {
        Debug::LogWarning("SceneLoading: step '" + name + "' has weight " + std::to_string(weight) +
                          "; it counts as 1");
        weight = 1.0f;
    }
    totalWeight_ += weight;
    steps_.push_back(Entry{std::move(name), std::move(step), weight});
}

float SceneLoading::fraction() const {
    // A finished load returns exactly 1, whatever the rounding of the sums. With weights 1 and 4,
    // the first step gives 0.2.
    if (steps_.empty() || finished()) return 1.0f;
    return totalWeight_ > 0.0f ? doneWeight_ / totalWeight_ : 0.0f;
}

bool SceneLoading::RunNextStep(const std::string& sceneName) {
    if (finished()) return false;
    Entry& entry = steps_[next_];
    try {
        if (entry.step) entry.step();
    } catch (const std::exception& e) {
        Debug::LogError("SceneManager: step '" + entry.name + "' of scene '" + sceneName +
                        "' threw: " + e.what());
    } catch (...) {
        Debug::LogError("SceneManager: step '" + entry.name + "' of scene '" + sceneName + "' threw");
    }
    // A step that threw counts as done too.
    doneWeight_ += entry.weight;
    entry.step = nullptr;  // what it captured is released once it has run
    ++next_;
    return true;
}

void SceneLoading::RunBuild(Scene& scene, const std::string& sceneName) {
    try {
        if (build_) build_(scene);
    } catch (const std::exception& e) {
        Debug::LogError("SceneManager: building scene '" + sceneName + "' threw: " + e.what());
    } catch (...) {
        Debug::LogError("SceneManager: building scene '" + sceneName + "' threw");
    }
}

}  // namespace engine
