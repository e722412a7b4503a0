#include "content/RegisterScenes.h"

#include <string>

#include "content/MainMenuPlaceholder.h"
#include "content/PlaygroundScene.h"
#include "content/SplashScene.h"
#include "content/city/CityScene.h"
#include "content/navdemo/NavigationDemoScene.h"
#include "engine/core/SceneManager.h"

namespace content {

void RegisterScenes() {
    engine::SceneManager::Register(std::string(SplashScene::kName), SplashScene::kBuildIndex,
                                   &SplashScene::Build);
    engine::SceneManager::Register(std::string(MainMenuPlaceholder::kName), MainMenuPlaceholder::kBuildIndex,
                                   &MainMenuPlaceholder::Build);
    engine::SceneManager::Register(std::string(PlaygroundScene::kName), PlaygroundScene::kBuildIndex,
                                   &PlaygroundScene::Build);
    CityScene::Register();
    engine::SceneManager::Register(std::string(NavigationDemoScene::kName), NavigationDemoScene::kBuildIndex,
                                   &NavigationDemoScene::Build);
}

}  // namespace content
