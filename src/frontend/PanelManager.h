#pragma once
// PanelManager: the main menu's fixed sequence of full-screen panels, ending with the load of the gameplay
// scene. One per scene, published as `Instance` on creation (the first live instance wins).
//
// On its first frame it hides every panel but the first, copies the remote "DirectGameplay" switch into the
// first panel's directToGameplay and hides the loading overlay. NextPanel and BackPanel move through the
// sequence with a transition routine (ignored while one runs, `isLoading`): leaving a panel with useLoading
// shows the loading bar filling for about one second; leaving a panel with showAdAfterThisPanel requests an
// interstitial (fire and forget) with that panel's placement and sub-placement, both taken when the
// transition starts; then the panel left is hidden and the destination shown.
//
// LoadGameplay loads the gameplay scene in the background with activation held, the bar following the
// load's progress (progress / 0.9), and lets it activate half a second after the bar is full. A second
// press while the load runs is ignored. The scene is `gameplayScene` ("RuzoGameplay"); while no scene of
// that name is registered, `fallbackScene` is loaded instead (said once in the log). Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "frontend/PanelData.h"

namespace engine {
class AsyncOperation;
class GameObject;
class Slider;
class Text;
}  // namespace engine

class PanelManager : public engine::Component {
public:
    static engine::Ref<PanelManager> Instance;
    static constexpr const char* kGameplayScene = "RuzoGameplay";
    static constexpr int kLoadingSteps = 100;        // the transition bar: 100 steps of 0.01 s
    static constexpr float kActivationDelay = 0.5f;  // seconds between a full bar and activation

    std::vector<PanelData> panels;
    engine::Ref<engine::GameObject> loadingPanel;
    engine::Ref<engine::Slider> loadingBar;
    engine::Ref<engine::Text> loadingText;  // "Loading... 45%" beside the bar (may be empty)
    int currentIndex = 0;
    bool isLoading = false;
    std::shared_ptr<engine::AsyncOperation> operation;
    std::string gameplayScene = kGameplayScene;
    std::string fallbackScene;

    void Awake() override;
    void Start() override;

    void NextPanel();
    void BackPanel();
    void LoadGameplay();
    // An interstitial with the placement of the panel at currentIndex and `adSource` as sub-placement.
    void ShowInterstitialAd(const std::string& adSource);

    bool isLoadingGameplay() const { return loadingGameplay_; }
    // The panel shown, or null.
    engine::GameObject* currentPanel() const;

private:
    engine::Routine Transition(int from, int to, bool showAd, Placeholders placement,
                               std::string subPlacement);
    engine::Routine LoadGameplayRoutine(std::string scene);
    void SetBar(float value);
    void ShowPanel(int index, bool on);
    void Click();

    bool loadingGameplay_ = false;
};
