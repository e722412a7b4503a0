/*
 * Hands the engine's SceneManager a name, a build index and a builder for three scenes itself, and
 * leaves the start-up and city scenes to their own functions. The builders are passed as function
 * pointers and are not called here.
 */
#include "content/RegisterScenes.h"

#include <string>

#include "content/MainMenuKitScene.h"
#include "content/PlaygroundScene.h"
#include "content/StartupScenes.h"
#include "content/city/CityScene.h"
#include "content/navdemo/NavigationDemoScene.h"
#include "engine/core/SceneManager.h"

namespace content {

void RegisterScenes() {
    RegisterStartupScenes();
    engine::SceneManager::Register(std::string(MainMenuKitScene::kName), MainMenuKitScene::kBuildIndex,
                                   &MainMenuKitScene::Build);
    engine::SceneManager::Register(std::string(PlaygroundScene::kName), PlaygroundScene::kBuildIndex,
                                   &PlaygroundScene::Build);
    // The city registers itself, so its name and index do not appear here.
    CityScene::Register();
    engine::SceneManager::Register(std::string(NavigationDemoScene::kName), NavigationDemoScene::kBuildIndex,
                                   &NavigationDemoScene::Build);
}

}  // namespace content
