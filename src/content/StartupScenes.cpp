/*
 * Registers the splash and main menu scenes by name and build index, passing each one's static
 * Build as a pointer, so neither is built here.
 */
#include "content/StartupScenes.h"

#include <string>

#include "content/MainMenuScene.h"
#include "content/SplashScene.h"
#include "engine/core/SceneManager.h"

namespace content {

void RegisterStartupScenes() {
    engine::SceneManager::Register(std::string(SplashScene::kName), SplashScene::kBuildIndex,
                                   &SplashScene::Build);
    engine::SceneManager::Register(std::string(MainMenuScene::kName), MainMenuScene::kBuildIndex,
                                   &MainMenuScene::Build);
}

}  // namespace content
