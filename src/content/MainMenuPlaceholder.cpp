#include "content/MainMenuPlaceholder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace content {

void MainMenuPlaceholder::Build(engine::Scene& scene) {
    engine::GameObject* canvas = scene.CreateGameObject("MainMenuCanvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* label = scene.CreateGameObject("MainMenuText");
    label->transform().SetParent(&canvas->transform(), false);
    auto* text = label->AddComponent<engine::Text>();
    text->text = std::string(kText);
    text->fontSize = 28;
    text->alignment = engine::TextAnchor::MiddleCenter;
}

}  // namespace content
