// City benchmark: the gameplay city of assets/city/.
//   city_build_ms       the whole scene: plan, walkable mesh, objects, colliders and the player (best of two)
//   city_idle_frame_us  one frame of the built city with the player standing, its people walking and the
//                       enemies at their posts (no traffic yet), with the input and UI systems of a headless
//                       run, on the engine's one main thread (mean of 600 frames; goal: at most 1,000)
//   city_objects        objects in the built scene, for scale

#include <memory>
#include <string>

#include "bench/Bench.h"
#include "bench/Suites.h"
#include "content/city/CityLoader.h"
#include "content/city/CityScene.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Debug.h"
#include "engine/storage/Resources.h"
#include "engine/ui/UISystem.h"

namespace bench {

std::vector<Figure> CityFigures() {
    auto city = std::make_shared<content::CityData>();
    std::string error;
    if (!content::CityLoader::Load(engine::Resources::Root().parent_path() / "city", *city, error)) {
        engine::Debug::LogError("bench city-load: " + error);
        return {{"city_build_ms", -1.0, "ms", ""}};
    }
    const engine::LogLevel level = engine::Debug::GetLevel();
    engine::Debug::SetLevel(engine::LogLevel::Warning);  // the build's own log lines are not figures

    double buildSeconds = 1e300;
    double frameSeconds = 0.0;
    std::size_t objects = 0;
    for (int run = 0; run < 2; ++run) {
        engine::Engine eng(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
        engine::InputSystem input;
        engine::UISystem ui;
        engine::Scene& scene = eng.activeScene();
        buildSeconds =
            std::min(buildSeconds, TimeSeconds([&] { content::CityScene::BuildNow(scene, city, true); }));
        // The idle city: its traffic (bench/traffic measures that) switched off before its first frame.
        if (engine::GameObject* traffic = engine::GameObject::Find("City/Traffic")) traffic->SetActive(false);
        if (run == 1) {
            objects = scene.GetAllGameObjects().size();
            eng.RunFrames(120);  // starts, the first fixed steps, the player settling
            constexpr int kFrames = 600;
            frameSeconds = TimeSeconds([&] { eng.RunFrames(kFrames); }) / kFrames;
        }
    }
    engine::Debug::SetLevel(level);
    return {{"city_build_ms", buildSeconds * 1000.0, "ms", ""},
            {"city_idle_frame_us", frameSeconds * 1e6, "us", "goal: at most 1000"},
            {"city_objects", static_cast<double>(objects), "objects", ""}};
}

}  // namespace bench
