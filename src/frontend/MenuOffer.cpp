/*
 * Take requests a video whose completion calls Grant, which hands out the reward once and advances
 * the panels; Decline only advances them.
 */
#include "frontend/MenuOffer.h"

#include <fmt/format.h>

#include "engine/storage/PlayerPrefs.h"
#include "frontend/MainMenuManager.h"
#include "frontend/MenuJournal.h"
#include "frontend/MenuSdk.h"
#include "frontend/PanelManager.h"

void MenuOffer::Take() {
    if (MainMenuManager* menu = MainMenuManager::Instance.get()) menu->ButtonClick();
    if (taken_) return;
    // The completion holds a handle rather than `this`, because the offer may be gone when the
    // video ends; nothing is granted then.
    engine::Ref<MenuOffer> self(this);
    MenuJournal::Note("video asked for the offer " + key);
    MenuSdk::Get().ShowRewardedVideo(Placeholders::Menu, "Offer_" + key, [self] {
        if (MenuOffer* offer = self.get()) offer->Grant();
    });
}

void MenuOffer::Grant() {
    // Checked here as well as in Take: taken_ is set only on a grant, so two requests made before
    // it could both complete.
    if (taken_) return;
    taken_ = true;
    MainMenuManager* menu = MainMenuManager::Instance.get();
    if (reward == Reward::Cash) {
        if (menu != nullptr) menu->UpdateCash(amount);
        engine::PlayerPrefs::SetInt(key, 1);
        engine::PlayerPrefs::Save();
        MenuJournal::Note(fmt::format("offer {} taken: +{} cash", key, amount));
    } else {
        if (menu != nullptr) menu->UnlockCharacterByIndex(character);
        MenuJournal::Note(fmt::format("offer {} taken: character {}", key, character));
    }
    if (PanelManager* panels = PanelManager::Instance.get()) panels->NextPanel();
}

void MenuOffer::Decline() {
    if (PanelManager* panels = PanelManager::Instance.get()) panels->NextPanel();
}
