#pragma once
// "MainMenu" (build index 1): the main menu. The SDK's start-up loads it with activation held and lets it
// activate when the ad start-up is over. Built from the menu content (MenuContent, "menu/MainMenu"), the
// character roster ("characters/Characters") and the menu sounds ("sounds/MenuSounds"):
//
//   MenuCanvas (Canvas scaled from a 1024 x 576 reference, EventSystem, MainMenuManager, PanelManager,
//               MenuKeyboard)
//     Header          profile (avatar and name), cash with a video for more, settings
//     Panel_Home      PLAY, daily reward, settings, the three links
//     Panel_Characters  the curved list of characters, stats, select / buy / unlock by video (the 3D
//                     showcase is shown with it)
//     Panel_Offers    RandomPopup with one MenuOffer per offer of the content
//     Panel_Start     the game mode and START (loads the gameplay scene)
//     ProfilePanel, SettingPanel, DailyRewardPanel (DailyRewardManager, Congratulations),
//     NotEnoughCashPanel, UnlockedCharacterPanel, LoadingPanel
//   Showcase (a turntable with one model per character), Main Camera, MusicManager
//
// The top band of the screen is left to the SDK's banner. Every object a player presses is named (for
// example "Button_Play", "DailyReward_Day1"), which is how the menu autopilot finds it on the screen.

#include <string_view>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class MainMenuManager;
class PanelManager;
class MenuKeyboard;
struct MenuContent;

namespace content {

class MainMenuScene {
public:
    static constexpr std::string_view kName = "MainMenu";
    static constexpr int kBuildIndex = 1;

    static void Build(engine::Scene& scene);

    // What the builder's parts share (MainMenuSceneParts.h; for the builder's own files).
    struct Parts;

private:
    static void BuildHeader(Parts& p);
    static void BuildHome(Parts& p);
    static void BuildCharacters(Parts& p);
    static void BuildShowcase(Parts& p);
    static void BuildOffers(Parts& p);
    static void BuildStart(Parts& p);
    static void BuildProfile(Parts& p);
    static void BuildSettings(Parts& p);
    static void BuildDailyReward(Parts& p);
    static void BuildShopWindows(Parts& p);
    static void BuildLoading(Parts& p);
    static void BuildKeyboard(Parts& p);
};

}  // namespace content
