#pragma once
// DestroyYourSelf: removes its own object DestroyTime seconds (game time) after it starts. Main thread only.

#include "engine/core/Component.h"

namespace MetroSandbox {

class DestroyYourSelf : public engine::Component {
public:
    float DestroyTime = 3.0f;

    void Start() override;
};

}  // namespace MetroSandbox
