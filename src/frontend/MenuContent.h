#pragma once
// MenuContent: the authored content of the main menu, read from the text resource "menu/MainMenu"
// (assets/resources/menu/MainMenu.json): the panel sequence with its flags and ad placements, the price and
// stat bars of each character of the roster (by roster position), the daily rewards, the avatars, the three
// links, the cash a video pays, the offers of the popup panel and the gameplay scene to load.
//
//   {"panels": [{"panelName": "Home", "PlaceHolder": "Home_Play", "showAdAfterThisPanel": true,
//                "useLoading": true, "InterPlaceHolders": "Menu"}],
//    "characters": [{"Price": 0, "Health": 0.6, "Attack": 0.4, "Speed": 0.7}],
//    "dailyRewards": [100, 200], "avatars": [{"name": "avatar_red", "color": [0.9, 0.3, 0.3, 1]}],
//    "links": {"RateUs": "https://...", "MoreGames": "https://...", "Privacy": "https://..."},
//    "cashByAd": 250,
//    "popups": [{"key": "Offer_CashPack", "title": "...", "text": "...", "reward": "cash", "amount": 500},
//               {"key": "CharacterUnlocked_2", "title": "...", "text": "...", "reward": "character",
//                "character": 2}],
//    "gameplayScene": "RuzoGameplay", "fallbackScene": "Playground"}
//
// Reading never throws: a missing resource or malformed text gives the built-in content with a logged error;
// a key left out keeps its built-in value; values that make no sense (a negative price or amount, a stat bar
// outside 0..1, an unknown placement name or reward kind) are mended with a warning naming the entry.

#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/JsonFields.h"
#include "frontend/PanelData.h"

struct MenuContent {
    struct Panel {
        std::string panelName;
        std::string PlaceHolder;
        bool showAdAfterThisPanel = false;
        bool useLoading = true;
        std::string InterPlaceHolders = "Default";
        RUZO_JSON_FIELDS_IN_CLASS(Panel, panelName, PlaceHolder, showAdAfterThisPanel, useLoading,
                                  InterPlaceHolders)
    };
    struct Character {
        int Price = 0;
        float Health = 0.5f;
        float Attack = 0.5f;
        float Speed = 0.5f;
        RUZO_JSON_FIELDS_IN_CLASS(Character, Price, Health, Attack, Speed)
    };
    struct Avatar {
        std::string name;
        std::vector<float> color{1.0f, 1.0f, 1.0f, 1.0f};
        RUZO_JSON_FIELDS_IN_CLASS(Avatar, name, color)
    };
    struct Links {
        std::string RateUs;
        std::string MoreGames;
        std::string Privacy;
        RUZO_JSON_FIELDS_IN_CLASS(Links, RateUs, MoreGames, Privacy)
    };
    struct Popup {
        std::string key;
        std::string title;
        std::string text;
        std::string reward = "cash";  // "cash" (amount) or "character" (a roster position)
        int amount = 0;
        int character = 0;
        RUZO_JSON_FIELDS_IN_CLASS(Popup, key, title, text, reward, amount, character)
    };

    static constexpr std::string_view kResourceName = "menu/MainMenu";

    std::vector<Panel> panels;
    std::vector<Character> characters;
    std::vector<int> dailyRewards;
    std::vector<Avatar> avatars;
    Links links;
    int cashByAd = 250;
    std::vector<Popup> popups;
    std::string gameplayScene = "RuzoGameplay";
    std::string fallbackScene = "Playground";
    RUZO_JSON_FIELDS_IN_CLASS(MenuContent, panels, characters, dailyRewards, avatars, links, cashByAd, popups,
                              gameplayScene, fallbackScene)

    // The placement named `name` ("Menu"), or Default (warned) for a name that is none.
    static Placeholders PlacementNamed(std::string_view name, std::string_view who);
    // The entries of the panel list as the panel manager takes them (without their objects).
    std::vector<PanelData> PanelList() const;
    // The character entry for roster position `index`; the built-in values (warned) past the list.
    Character CharacterAt(std::size_t index) const;
    bool builtIn = false;  // the built-in content (the resource was missing or unreadable)

    static MenuContent FromJson(std::string_view text, std::string_view context = "MainMenu");
    // `quiet`: a missing resource gives the built-in content without a word (for readers other than the
    // menu, which says it itself).
    static MenuContent Load(bool quiet = false);
    static MenuContent BuiltIn();
};
