/*
 * Chooses which offer the player sees when this panel is enabled, or moves on to the game when
 * none is left. It only reads the preference keys; setting one when an offer is taken is up to
 * other code.
 */
#include "frontend/RandomPopup.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/math/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "frontend/MenuJournal.h"
#include "frontend/PanelManager.h"

engine::Ref<RandomPopup> RandomPopup::Instance;

void RandomPopup::Awake() {
    Instance = this;
}

void RandomPopup::OnEnable() {
    ShowRandomPopup();
}

void RandomPopup::ShowRandomPopup() {
    // Reset first, so the early return below leaves shownIndex() at -1.
    shown_ = -1;
    for (const auto& popup : popups)
        if (engine::GameObject* p = popup.get()) p->SetActive(false);
    if (popupKeys.size() < popups.size())
        engine::Debug::LogWarning(
            fmt::format("RandomPopup: {} popups but {} keys; a popup without a key is not offered",
                        popups.size(), popupKeys.size()));
    std::vector<int> open;
    for (std::size_t i = 0; i < popups.size() && i < popupKeys.size(); ++i) {
        if (!popups[i]) continue;
        if (engine::PlayerPrefs::GetInt(popupKeys[i], 0) == 0) open.push_back(static_cast<int>(i));
    }
    if (open.empty()) {
        MenuJournal::Note("no offer left to show; straight to the game");
        if (PanelManager* panels = PanelManager::Instance.get()) panels->LoadGameplay();
        return;
    }
    // The random number is a position in `open`, not a popup index: with `open` holding 1 and 4,
    // position 1 picks popup 4.
    const int pick =
        open[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(open.size()) - 1))];
    if (engine::GameObject* p = popups[static_cast<std::size_t>(pick)].get()) {
        p->SetActive(true);
        MenuJournal::Note("offer shown: " + p->name);
    }
    shown_ = pick;
}
