#pragma once
// CustomATT: the game's own variant of the tracking-permission dialog. On start it shows its landscape
// layout when the screen is landscape-left and its portrait one otherwise.
//
// A scene component. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class CustomATT : public engine::Component {
public:
    engine::Ref<engine::GameObject> portait;
    engine::Ref<engine::GameObject> landscape;

    void Start() override;
};
