#include "content/MainMenuPlaceholder.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/ads/AdmobTypes.h"
#include "sdk/core/Yieldra.h"

namespace content {
namespace {

// The placeholder menu's start and its way into the game: on its start it opens the SDK facade as the
// main menu does (when it is not open yet) and shows the menu banner; the button's click or the Enter key
// then starts the game, once.
class PlaceholderMenuStart : public engine::Component {
public:
    void Start() override {
        Yieldra* sdk = Yieldra::Instance();
        if (sdk == nullptr) return;  // a run without the SDK (--skip-sdk) says so when it starts
        if (!sdk->AdsSDKInitialized) sdk->initYieldra(kAdmobTopRight, kMaxTopRight, false);
        // The banner also on the first visit of a session, right after the facade opened: a menu that
        // showed it only from the second visit on would show none in most sessions.
        sdk->ShowBanner(Placeholders::Menu, "Main_Menu_Banner", platform::AdmobAdSize::Banner(),
                        kAdmobTopRight, kMaxTopRight, false);
        sdk->hideSecondBanner();
    }
    void Update() override {
        if (engine::Input::GetKeyDown(engine::KeyCode::Return)) Play();
    }
    void Play() {
        if (started_) return;
        started_ = true;
        engine::SceneManager::LoadScene(MainMenuPlaceholder::kPlayScene);
    }

private:
    static constexpr int kAdmobTopRight = 3;  // AdMob banner position codes
    static constexpr int kMaxTopRight = 2;    // MAX banner position codes
    bool started_ = false;
};

engine::RectTransform* Rect(engine::GameObject& object, engine::Vector2 position, engine::Vector2 size) {
    auto* rect = object.AddComponent<engine::RectTransform>();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

}  // namespace

void MainMenuPlaceholder::Build(engine::Scene& scene) {
    engine::GameObject* canvas = scene.CreateGameObject("MainMenuCanvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::EventSystem>();
    auto* start = canvas->AddComponent<PlaceholderMenuStart>();

    engine::GameObject* label = scene.CreateGameObject("MainMenuText");
    label->transform().SetParent(&canvas->transform(), false);
    Rect(*label, {0.0f, 80.0f}, {900.0f, 60.0f});
    auto* text = label->AddComponent<engine::Text>();
    text->text = std::string(kText);
    text->fontSize = 28;
    text->alignment = engine::TextAnchor::MiddleCenter;

    if (!engine::SceneManager::IsRegistered(kPlayScene)) return;
    engine::GameObject* play = scene.CreateGameObject("PlayButton");
    play->transform().SetParent(&canvas->transform(), false);
    Rect(*play, {0.0f, -20.0f}, {240.0f, 64.0f});
    play->AddComponent<engine::Image>()->color = engine::Color(0.2f, 0.45f, 0.85f, 1.0f);
    auto* button = play->AddComponent<engine::Button>();
    engine::Ref<PlaceholderMenuStart> target(start);
    button->onClick.AddListener([target] {
        if (PlaceholderMenuStart* s = target.get()) s->Play();
    });
    engine::GameObject* caption = scene.CreateGameObject("PlayButtonText");
    caption->transform().SetParent(&play->transform(), false);
    auto* captionRect = caption->AddComponent<engine::RectTransform>();
    captionRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    captionRect->SetSizeDelta({0.0f, 0.0f});
    auto* captionText = caption->AddComponent<engine::Text>();
    captionText->text = "Play (Enter)";
    captionText->fontSize = 26;
    captionText->alignment = engine::TextAnchor::MiddleCenter;
}

}  // namespace content
