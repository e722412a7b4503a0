/*
 * Loads the placeholder menu as a scene, presses its Play button twice in a row and checks that
 * the gameplay scene was built a single time.
 */
#include <gtest/gtest.h>

#include "common/TestWorld.h"
#include "content/MainMenuPlaceholder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"

namespace {

// The placeholder menu's Play button starts the gameplay city, once, however often it is pressed.
TEST(MainMenuPlaceholder, PlayButtonLoadsTheGameplayCityOnce) {
    ruzo::test::TestWorld world;
    int built = 0;
    engine::SceneManager::Register("MainMenu", 1,
                                   [](engine::Scene& s) { content::MainMenuPlaceholder::Build(s); });
    // Counts its runs instead of building a city, so the test sees how many loads were carried
    // out.
    engine::SceneManager::Register("RuzoGameplay", 3, [&built](engine::Scene&) { ++built; });
    engine::SceneManager::LoadScene("MainMenu");
    world.Step(2);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "MainMenu");
    engine::GameObject* play = engine::GameObject::Find("PlayButton");
    ASSERT_NE(play, nullptr);
    auto* button = play->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    // No step lies between the two presses, so the second comes before the world has moved on.
    button->onClick.Invoke();
    button->onClick.Invoke();
    world.Step(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "RuzoGameplay");
    EXPECT_EQ(built, 1);
}

}  // namespace
