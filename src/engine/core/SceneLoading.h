#pragma once
// SceneLoading: a scene's load in steps, so that a background load's progress follows the builder's work.
//
// A staged builder (SceneManager::RegisterStaged) is called when a load of its scene starts. It adds the
// steps of preparation, the work that creates no objects (reading the city data, computing meshes, paths
// and placements), each with its share of the work as a weight, and sets the build, which creates the
// scene's objects from what the steps prepared, as a plain builder does:
//
//   SceneManager::RegisterStaged("City", 3, [](SceneLoading& loading) {
//       auto city = std::make_shared<CityPlan>();
//       loading.AddStep("layout", [city] { city->ReadLayout(); }, 1.0f);
//       loading.AddStep("roads", [city] { city->MeshRoads(); }, 4.0f);
//       loading.SetBuild([city](Scene& scene) { city->Place(scene); });
//   });
//
// Under LoadSceneAsync the engine runs one step at the start of each frame and sets the operation's
// progress to 0.9 x (weight of the finished steps / total weight); once every step has run, progress is
// 0.9 and the build runs at activation (at the earliest in the next frame). A scene without steps (every
// plain builder) has nothing to prepare, so its progress is 0.9 after the first frame. LoadScene runs every
// step, then the build, in the frame of the load. A step or build that throws is logged and the load goes
// on (the build gets what the steps left). Main-thread only.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Scene;

class SceneLoading {
public:
    using Step = std::function<void()>;
    using Build = std::function<void(Scene&)>;

    // Adds a step; a weight that is not above 0 counts as 1 (logged).
    void AddStep(std::string name, Step step, float weight = 1.0f);
    void SetBuild(Build build) { build_ = std::move(build); }

    std::size_t stepCount() const { return steps_.size(); }
    std::size_t stepsDone() const { return next_; }
    bool finished() const { return next_ >= steps_.size(); }
    // The finished share of the work, 0 to 1 (1 when there are no steps).
    float fraction() const;

    // Runs the next step (logging what it throws); false when none was left.
    bool RunNextStep(const std::string& sceneName);
    // Runs the build into `scene` (logging what it throws).
    void RunBuild(Scene& scene, const std::string& sceneName);

private:
    struct Entry {
        std::string name;
        Step step;
        float weight;
    };
    std::vector<Entry> steps_;
    std::size_t next_ = 0;
    float totalWeight_ = 0.0f;
    float doneWeight_ = 0.0f;
    Build build_;
};

}  // namespace engine
