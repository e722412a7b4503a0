// Crowd benchmark: the people of the gameplay city (assets/city/: the enemies at their posts and the
// civilians walking between the city points), with the player standing at its spawn point. Both cities are
// built without their traffic (measured by its own benchmarks), so that the difference is the people's.
//   npc_frame_us     what the people add to one frame: their controllers, navigation agents and animators
//                    (the mean frame of the city with its people less the mean frame of the same city without
//                    them, measured in the same run; the best of three stretches of 200 frames each, after
//                    300 to settle)
//   npc_frame_ratio  the frame with the people over the frame without them
//   npc_nav_us       the navigation step alone with the people's agents (steps of 1/60 s, measured the same
//   way) npc_nav_share    npc_nav_us over npc_frame_us: the navigation's share of what the people cost
//   city_frame_us    the baseline: one frame of the city without people (and without traffic)
//   npc_enemies, npc_civilians   the people measured

#include <memory>
#include <string>

#include "bench/Bench.h"
#include "bench/Suites.h"
#include "content/city/CityLoader.h"
#include "content/city/CityScene.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Debug.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/storage/Resources.h"
#include "engine/ui/UISystem.h"
#include "gameplay/combat/CivilianController.h"
#include "gameplay/combat/MeleeEnemyController.h"
#include "gameplay/combat/ShooterEnemyController.h"

namespace bench {

namespace {

constexpr int kSettleFrames = 300;
constexpr int kFrames = 200;  // per stretch
constexpr int kStretches = 3;

struct CityRun {
    double frameSeconds = 0.0;
    double navSeconds = 0.0;
    int enemies = 0;
    int civilians = 0;
};

CityRun Measure(const std::shared_ptr<const content::CityData>& city) {
    CityRun run;
    engine::Engine eng(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
    engine::InputSystem input;
    engine::UISystem ui;
    engine::Scene& scene = eng.activeScene();
    content::CityScene::BuildNow(scene, city, true);
    eng.RunFrames(kSettleFrames);  // starts, the civilians at their spawn points and on their first walks
    run.enemies = static_cast<int>(MetroSandbox::MeleeEnemyController::Active().size() +
                                   MetroSandbox::ShooterEnemyController::Active().size());
    run.civilians = static_cast<int>(MetroSandbox::CivilianController::Active().size());
    run.frameSeconds = BestOf(kStretches, [&] { eng.RunFrames(kFrames); }) / kFrames;
    engine::NavMeshWorld& nav = scene.Service<engine::NavMeshWorld>();
    run.navSeconds = BestOf(kStretches,
                            [&] {
                                for (int i = 0; i < kFrames; ++i) nav.Step(1.0f / 60.0f);
                            }) /
                     kFrames;
    return run;
}

}  // namespace

std::vector<Figure> CrowdFigures() {
    auto city = std::make_shared<content::CityData>();
    std::string error;
    if (!content::CityLoader::Load(engine::Resources::Root().parent_path() / "city", *city, error)) {
        engine::Debug::LogError("bench crowd: " + error);
        return {{"npc_frame_us", -1.0, "us", ""}};
    }
    city->spawners.clear();  // no traffic in either city
    city->taxiRoutes.clear();
    auto empty = std::make_shared<content::CityData>(*city);
    empty->enemyPosts.clear();
    empty->civilians.clear();
    const engine::LogLevel level = engine::Debug::GetLevel();
    engine::Debug::SetLevel(engine::LogLevel::Warning);  // the builds' own log lines are not figures
    const CityRun baseline = Measure(empty);
    const CityRun crowd = Measure(city);
    engine::Debug::SetLevel(level);
    const double npc = crowd.frameSeconds - baseline.frameSeconds;
    return {{"npc_frame_us", npc * 1e6, "us", ""},
            {"npc_frame_ratio", crowd.frameSeconds / baseline.frameSeconds, "x", ""},
            {"npc_nav_us", crowd.navSeconds * 1e6, "us", ""},
            {"npc_nav_share", npc > 0.0 ? crowd.navSeconds / npc : -1.0, "x", ""},
            {"city_frame_us", baseline.frameSeconds * 1e6, "us", ""},
            {"npc_enemies", static_cast<double>(crowd.enemies), "enemies", ""},
            {"npc_civilians", static_cast<double>(crowd.civilians), "civilians", ""}};
}

}  // namespace bench
