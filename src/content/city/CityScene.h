#pragma once
// "RuzoGameplay" (build index 2): the gameplay city, built from assets/city/ (see CityLoader, CityPlan,
// CityBuilder). The load runs in steps so that a background load's progress follows the work: the city's
// data (read and checked at start-up by GameSession, else read now), its plan, and its walkable mesh
// (prepared from the plan, its build time in the log); then the build makes the objects, the player at the
// spawn point (CitySpawn restores a stored "LastLocation" when it is a safe place), the car-physics
// package's car camera (the HUD's CarCamera) and an overview camera, off until asked for ("OverviewCamera",
// high above the city's south edge), and hands the prepared mesh to the scene.

#include <functional>
#include <memory>
#include <string_view>

namespace engine {
class Scene;
class SceneLoading;
}  // namespace engine

namespace content {

struct CityData;

class CityScene {
public:
    static constexpr std::string_view kName = "RuzoGameplay";
    static constexpr int kBuildIndex = 2;
    static constexpr std::string_view kOverviewCamera = "OverviewCamera";

    // Registers the scene (a staged builder).
    static void Register();
    // Declares the steps and the build of one load (SceneManager::RegisterStaged calls it).
    static void Stage(engine::SceneLoading& loading);
    // The whole load at once into `scene`, with `city` (tests and benchmarks); `withPlayer` false leaves out
    // the player and its HUD.
    static void BuildNow(engine::Scene& scene, std::shared_ptr<const CityData> city, bool withPlayer = true);
};

}  // namespace content
