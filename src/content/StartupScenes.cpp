#include "content/StartupScenes.h"

#include <string>

#include "content/MainMenuPlaceholder.h"
#include "content/SplashScene.h"
#include "engine/core/SceneManager.h"

namespace content {

void RegisterStartupScenes() {
    engine::SceneManager::Register(std::string(SplashScene::kName), SplashScene::kBuildIndex,
                                   &SplashScene::Build);
    engine::SceneManager::Register(std::string(MainMenuPlaceholder::kName), MainMenuPlaceholder::kBuildIndex,
                                   &MainMenuPlaceholder::Build);
}

}  // namespace content
