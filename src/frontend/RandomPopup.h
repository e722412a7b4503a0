#pragma once
// RandomPopup: one offer out of several, shown as a panel of the menu's sequence. Each time its object is
// enabled it hides every popup and shows one chosen uniformly at random among those whose preference key
// (entry i of `popupKeys` for popup i) is still 0 (absent counts as 0): an offer taken sets its key, and is
// not made again. When no popup qualifies it starts the gameplay load (PanelManager::LoadGameplay), so the
// step is skipped. A popup without a key (a `popupKeys` list shorter than `popups`) is never offered, with a
// warning. Published as `Instance` (the last created instance wins). Main thread only.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

class RandomPopup : public engine::Component {
public:
    static engine::Ref<RandomPopup> Instance;

    std::vector<engine::Ref<engine::GameObject>> popups;
    std::vector<std::string> popupKeys;

    void Awake() override;
    void OnEnable() override;

    void ShowRandomPopup();
    // The popup shown by the last ShowRandomPopup, or -1.
    int shownIndex() const { return shown_; }

private:
    int shown_ = -1;
};
