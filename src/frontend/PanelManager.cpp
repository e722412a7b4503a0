/*
 * Walks the menu through its panels one at a time and then hands over to the gameplay scene.
 * NextPanel and BackPanel check the request and pick a destination, while the visible change
 * happens in the Transition routine; likewise LoadGameplay picks a scene name and leaves the
 * waiting to LoadGameplayRoutine. Both routines drive the same loading overlay and bar, and the
 * flags isLoading and loadingGameplay_ turn panel moves away while either is set. Start has to run
 * before any move, since it hides the panels and resets currentIndex.
 */
#include "frontend/PanelManager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Debug.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "frontend/MainMenuManager.h"
#include "frontend/MenuJournal.h"
#include "frontend/MenuSdk.h"
#include "sdk/analytics/RemoteValues.h"

engine::Ref<PanelManager> PanelManager::Instance;

void PanelManager::Awake() {
    if (!Instance) Instance = this;
}

void PanelManager::Start() {
    for (std::size_t i = 0; i < panels.size(); ++i) ShowPanel(static_cast<int>(i), false);
    currentIndex = 0;
    if (!panels.empty()) {
        panels.front().directToGameplay = RemoteValues::DirectGameplay;
        ShowPanel(0, true);
    }
    if (engine::GameObject* loading = loadingPanel.get()) loading->SetActive(false);
}

engine::GameObject* PanelManager::currentPanel() const {
    if (currentIndex < 0 || currentIndex >= static_cast<int>(panels.size())) return nullptr;
    return panels[static_cast<std::size_t>(currentIndex)].panelObject.get();
}

void PanelManager::ShowPanel(int index, bool on) {
    if (index < 0 || index >= static_cast<int>(panels.size())) return;
    const PanelData& panel = panels[static_cast<std::size_t>(index)];
    if (engine::GameObject* object = panel.panelObject.get()) object->SetActive(on);
    // Hiding leaves no entry, so the sweep in Start is not recorded; a panel whose object is empty
    // is still recorded when shown.
    if (on) MenuJournal::Panel(panel.panelName);
}

void PanelManager::Click() {
    if (MainMenuManager* menu = MainMenuManager::Instance.get()) menu->ButtonClick();
}

void PanelManager::SetBar(float value) {
    if (engine::Slider* bar = loadingBar.get()) bar->SetValue(value);
    // Rounded rather than cut off, so 0.456 reads 46% and not 45%.
    if (engine::Text* text = loadingText.get())
        text->text = fmt::format("Loading... {}%", static_cast<int>(std::lround(value * 100.0f)));
}

void PanelManager::NextPanel() {
    if (isLoading || loadingGameplay_) return;
    Click();
    if (currentIndex < 0 || currentIndex >= static_cast<int>(panels.size())) return;
    const PanelData& current = panels[static_cast<std::size_t>(currentIndex)];
    int target = currentIndex + 1;
    // With five panels, a direct jump from index 0 targets 4 instead of 1.
    if (current.directToGameplay) {
        engine::Debug::Log("Direct gameplay enabled → Going straight to last panel!");
        target = static_cast<int>(panels.size()) - 1;
    }
    // Leaving the last of five panels gives target 5, or 4 when it is marked direct. Both are
    // refused, the second because the panel would otherwise transition to itself.
    if (target >= static_cast<int>(panels.size()) || target == currentIndex) return;
    const int from = currentIndex;
    StartCoroutine(Transition(from, target, current.showAdAfterThisPanel, current.InterPlaceHolders,
                              current.PlaceHolder));
    // The index moves now although the loading bar may still be filling, so currentPanel() can
    // return the destination before it is visible. The routine works from its own `from` and `to`
    // and is not disturbed by this.
    currentIndex = target;
}

void PanelManager::BackPanel() {
    if (isLoading || loadingGameplay_) return;
    Click();
    // The first panel has nothing before it, so only the click is passed on. directToGameplay
    // plays no part here: after a jump from 0 to 4, going back leads to 3.
    if (currentIndex - 1 < 0 || currentIndex >= static_cast<int>(panels.size())) return;
    const PanelData& current = panels[static_cast<std::size_t>(currentIndex)];
    const int from = currentIndex;
    StartCoroutine(Transition(from, from - 1, current.showAdAfterThisPanel, current.InterPlaceHolders,
                              current.PlaceHolder));
    currentIndex = from - 1;
}

engine::Routine PanelManager::Transition(int from, int to, bool showAd, Placeholders placement,
                                         std::string subPlacement) {
    isLoading = true;
    const bool useLoading = panels[static_cast<std::size_t>(from)].useLoading;
    if (useLoading) {
        if (engine::GameObject* loading = loadingPanel.get()) loading->SetActive(true);
        SetBar(0.0f);
        for (int step = 1; step <= kLoadingSteps; ++step) {
            co_await engine::WaitForSeconds(0.01f);
            SetBar(static_cast<float>(step) / static_cast<float>(kLoadingSteps));
        }
    }
    // The placement and sub-placement are the panel left's, as they were when the transition started.
    if (showAd) MenuSdk::Get().ShowInterstitial(placement, subPlacement);
    // Hiding comes before showing, so if both entries refer to one object it ends up visible.
    ShowPanel(from, false);
    ShowPanel(to, true);
    if (engine::GameObject* loading = loadingPanel.get()) loading->SetActive(false);
    // Cleared last, so NextPanel and BackPanel stay blocked until the panels have been swapped.
    isLoading = false;
}

void PanelManager::ShowInterstitialAd(const std::string& adSource) {
    Placeholders placement = Placeholders::Default;
    if (currentIndex >= 0 && currentIndex < static_cast<int>(panels.size()))
        placement = panels[static_cast<std::size_t>(currentIndex)].InterPlaceHolders;
    MenuSdk::Get().ShowInterstitial(placement, adSource);
}

void PanelManager::LoadGameplay() {
    Click();
    if (loadingGameplay_) return;  // a second press while the load runs would start a second load
    std::string scene = gameplayScene;
    if (!engine::SceneManager::IsRegistered(scene)) {
        if (fallbackScene.empty() || !engine::SceneManager::IsRegistered(fallbackScene)) {
            // loadingGameplay_ is still false here, so a later press checks both names again.
            engine::Debug::LogWarning("PanelManager: there is no scene \"" + scene + "\" to play");
            return;
        }
        engine::Debug::Log("PanelManager: \"" + scene + "\" is not part of this build; loading \"" +
                           fallbackScene + "\"");
        scene = fallbackScene;
    }
    // Set before the routine starts, because the routine clears it when no load operation comes
    // back. After a successful start nothing here clears it, so panel moves stay blocked as well.
    loadingGameplay_ = true;
    StartCoroutine(LoadGameplayRoutine(scene));
}

engine::Routine PanelManager::LoadGameplayRoutine(std::string scene) {
    if (engine::GameObject* loading = loadingPanel.get()) loading->SetActive(true);
    SetBar(0.0f);
    MenuJournal::LoadStarted(scene);
    MenuJournal::LoadBar(0.0f);
    operation = engine::SceneManager::LoadSceneAsync(scene);
    if (!operation) {
        loadingGameplay_ = false;
        if (engine::GameObject* loading = loadingPanel.get()) loading->SetActive(false);
        co_return;
    }
    operation->allowSceneActivation = false;
    while (!operation->isDone) {
        // A progress of 0.9 counts as full: 0.45 gives 0.5, and the clamp holds 1.0, which would
        // give about 1.11, at 1.
        const float bar = std::clamp(operation->progress / 0.9f, 0.0f, 1.0f);
        SetBar(bar);
        MenuJournal::LoadBar(bar);
        if (operation->progress >= 0.9f) {
            SetBar(1.0f);
            MenuJournal::LoadBar(1.0f);
            co_await engine::WaitForSeconds(kActivationDelay);
            operation->allowSceneActivation = true;
        }
        co_await engine::NextFrame{};
    }
}
