#pragma once
// PanelData: one full-screen panel of the main menu's sequence (PanelManager). Plain data.

#include <string>

#include "engine/core/Ref.h"
#include "sdk/core/Placeholders.h"

namespace engine {
class GameObject;
}

struct PanelData {
    std::string panelName;  // a label only
    engine::Ref<engine::GameObject> panelObject;
    // The sub-placement of the interstitial requested when leaving this panel.
    std::string PlaceHolder;
    bool showAdAfterThisPanel = false;
    // Leaving this panel shows the loading bar for about one second.
    bool useLoading = true;
    // The placement of that interstitial.
    Placeholders InterPlaceHolders = Placeholders::Default;
    // Leaving this panel forward goes straight to the last panel.
    bool directToGameplay = false;
};
