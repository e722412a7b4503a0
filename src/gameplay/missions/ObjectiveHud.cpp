// ObjectiveHud: the layout of the objective panel, the reward panel, the cash line and the speech bubble.

#include "gameplay/missions/ObjectiveHud.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/hud/HudWidgets.h"
#include "gameplay/missions/ObjectiveManager.h"
#include "gameplay/missions/ObjectivePanelSlot.h"
#include "gameplay/missions/ObjectiveRewardKeys.h"
#include "gameplay/missions/SpeechManager.h"
#include "gameplay/missions/TimedHide.h"

namespace MetroSandbox {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;
using W = HudWidgets;

namespace {

engine::Image* Sprite(engine::Image* image, const std::string& sprite) {
    image->sprite = sprite;
    return image;
}

const Vector2 kTopLeft(0, 1), kTopRight(1, 1), kLeft(0, 0.5f), kRight(1, 0.5f), kCentre(0.5f, 0.5f),
    kBottom(0.5f, 0), kTop(0.5f, 1);

void BuildObjectivePanel(GameObject& canvas, ObjectiveManager& objectives) {
    GameObject* panel = W::Rect(canvas, "ObjectivePanel", kTopLeft, {16, -124}, {440, 76}, false);
    W::Fill(*panel, W::kBacking, false);
    W::Fill(*W::Rect(*panel, "Accent", kLeft, {0, 0}, {6, 76}), W::kAccent, false);
    GameObject* icon = W::Rect(*panel, "Image_Icon", kLeft, {16, 0}, {48, 48});
    objectives.Image_Icon = Sprite(W::Fill(*icon, W::kAccent, false), "shape/diamond");
    W::Label(*W::Rect(*panel, "Heading", kTopLeft, {76, -6}, {280, 22}), "OBJECTIVE", 16,
             TextAnchor::MiddleLeft, true, W::kSubtle);
    objectives.Text_Description =
        W::Label(*W::Rect(*panel, "Text_Description", kTopLeft, {76, -28}, {290, 42}), "", 22,
                 TextAnchor::UpperLeft, true);
    objectives.Text_ObjectiveCountDown =
        W::Label(*W::Rect(*panel, "Text_ObjectiveCountDown", kRight, {-14, 0}, {70, 48}), "", 34,
                 TextAnchor::MiddleRight, true, W::kAccent);
    panel->AddComponent<ObjectivePanelSlot>();
    objectives.ObjectivePanel = panel;
}

void BuildRewardPanel(GameObject& canvas, GameObject& topRow, ObjectiveManager& objectives,
                      GameCanvas_Controller* hud) {
    // Above the middle, clear of the speech bubble that often still shows the last line.
    GameObject* card = W::Rect(canvas, "Panel_ObjectiveDone", kCentre, {0, 80}, {500, 250}, false);
    W::Fill(*card, W::kCard, true);
    W::Fill(*W::Rect(*card, "Accent", kTop, {0, 0}, {500, 6}), W::kAccent, false);
    Sprite(
        W::Fill(*W::Rect(*card, "Tick", kTop, {0, -16}, {44, 44}), Color(0.25f, 0.85f, 0.35f, 1.0f), false),
        "shape/tick");
    W::Label(*W::Rect(*card, "Title", kTop, {0, -62}, {460, 40}), "OBJECTIVE COMPLETE", 32,
             TextAnchor::MiddleCenter, true);
    objectives.Text_RewardAmount = W::Label(*W::Rect(*card, "Text_RewardAmount", kTop, {0, -102}, {460, 44}),
                                            "", 40, TextAnchor::MiddleCenter, true, W::kAccent);
    engine::Ref<ObjectiveManager> manager(&objectives);
    W::TextButton(*card, "Button_Claim", {0.5f, 0.0f}, {-118, 42}, {210, 60}, "CLAIM", 28, W::kButton,
                  [manager] {
                      if (ObjectiveManager* m = manager.get()) m->Claim();
                  });
    engine::Button* twice = W::TextButton(*card, "Button_DoubleClaim", {0.5f, 0.0f}, {118, 42}, {210, 60},
                                          "CLAIM x2  \xE2\x96\xB6 AD", 26, W::kAccent, [manager] {
                                              if (ObjectiveManager* m = manager.get()) m->Double_Claim();
                                          });
    if (auto* label = twice->gameObject().GetComponentInChildren<engine::Text>(true))
        label->color = Color(0.12f, 0.08f, 0.02f, 1.0f);
    GameObject* hints = W::Rect(*card, "KeyHints", {0.5f, 0.0f}, {0, 10}, {460, 24});
    W::Label(*hints, "C: claim    X: claim x2 with a video", 18, TextAnchor::MiddleCenter, false, W::kSubtle);
    if (hud) hud->keyboardOnly.emplace_back(hints);
    card->AddComponent<ObjectiveRewardKeys>();
    objectives.Panel_ObjectiveDone = card;

    // The cash just paid, beside the cash counter, for a moment.
    GameObject* coin = W::Rect(topRow, "Image_ObjectiveDoneCoin", kTopRight, {-244, -16}, {170, 60}, false);
    W::Fill(*coin, W::kBacking, false);
    Sprite(W::Fill(*W::Rect(*coin, "Coin", kLeft, {10, 0}, {34, 34}), W::kAccent, false), "shape/circle");
    objectives.Text_ObjectiveDoneCoin =
        W::Label(*W::Rect(*coin, "Text_ObjectiveDoneCoin", kRight, {-12, 0}, {110, 48}), "", 30,
                 TextAnchor::MiddleRight, true, Color(0.45f, 0.95f, 0.45f, 1));
    coin->AddComponent<TimedHide>()->seconds = ObjectiveHud::kCoinSeconds;
    objectives.Image_ObjectiveDoneCoin = coin;
}

SpeechManager* BuildSpeech(GameObject& canvas, GameObject& managers) {
    // Right of the middle, above the prompt: clear of the objective panel and the hints on the left.
    GameObject* bubble = W::Rect(canvas, "Panel_Speech", kBottom, {120, 196}, {600, 112}, false);
    W::Fill(*bubble, W::kCard, false);
    W::Fill(*W::Rect(*bubble, "Accent", kLeft, {0, 0}, {6, 112}), W::kAccent, false);
    // The little tail under the bubble, towards the speaker's side.
    Sprite(W::Fill(*W::Rect(*bubble, "Tail", {0.15f, 0.0f}, {0, -16}, {28, 18}), W::kCard, false),
           "shape/triangle-down");
    auto* speech = managers.AddComponent<SpeechManager>();
    speech->Text_Speaker = W::Label(*W::Rect(*bubble, "Text_Speaker", kTopLeft, {22, -10}, {400, 30}), "", 24,
                                    TextAnchor::MiddleLeft, true, W::kAccent);
    speech->Text_SpeechText = W::Label(*W::Rect(*bubble, "Text_SpeechText", kTopLeft, {22, -42}, {560, 64}),
                                       "", 22, TextAnchor::UpperLeft);
    speech->Panel_Speech = bubble;
    return speech;
}

// Drawn under the HUD's full-screen panels (later siblings are drawn on top): each object built here moves
// in front of the first of them, in the order built.
void BeneathPanels(GameObject& canvas, engine::Transform& object) {
    static const char* const kPanels[] = {"Panel_Map", "Panel_Inventory", "Panel_Pause", "Panel_Settings",
                                          "Panel_GameOver"};
    int first = -1;
    engine::Transform& root = canvas.transform();
    for (std::size_t i = 0; i < root.childCount(); ++i) {
        const engine::Transform* child = root.GetChild(i);
        for (const char* name : kPanels)
            if (child && child->gameObject().name == name) {
                first = static_cast<int>(i);
                break;
            }
        if (first >= 0) break;
    }
    if (first >= 0 && object.GetSiblingIndex() > first) object.SetSiblingIndex(first);
}

}  // namespace

// The objective path: a blue band lying flat on the ground (its object faces down). The path takes the line
// renderer it finds on its object when it awakes.
void StylePath(ObjectiveManager& objectives) {
    NavmeshPathDraw* path = objectives.pathdraw.get();
    if (!path) return;
    engine::LineRenderer* line = path->GetComponent<engine::LineRenderer>();
    if (!line) line = path->AddComponent<engine::LineRenderer>();
    if (!line) return;
    line->alignment = engine::LineAlignment::TransformZ;
    line->startWidth = line->endWidth = 1.1f;
    line->startColor = Color(0.15f, 0.65f, 1.0f, 0.8f);
    line->endColor = Color(0.15f, 0.65f, 1.0f, 0.55f);
    path->lineHeight = 0.12f;
}

SpeechManager* ObjectiveHud::Build(GameObject& canvasObject, GameObject& managers,
                                   ObjectiveManager& objectives) {
    StylePath(objectives);
    // What play shows fades with the HUD's play layer while the world map is up, and the top row keeps below
    // a banner at the top, when the HUD has them.
    engine::Transform* layer = canvasObject.transform().Find("PlayLayer");
    GameObject& play = layer ? layer->gameObject() : canvasObject;
    auto* hud = canvasObject.GetComponent<GameCanvas_Controller>();
    GameObject& top = hud && hud->topArea ? *hud->topArea : play;
    BuildObjectivePanel(top, objectives);
    SpeechManager* speech = BuildSpeech(play, managers);
    BuildRewardPanel(canvasObject, top, objectives, hud);
    for (const engine::Ref<engine::GameObject>& built :
         {objectives.ObjectivePanel, speech->Panel_Speech, objectives.Image_ObjectiveDoneCoin,
          objectives.Panel_ObjectiveDone})
        if (built && &built->transform().parent()->gameObject() == &canvasObject)
            BeneathPanels(canvasObject, built->transform());
    return speech;
}

}  // namespace MetroSandbox
