#pragma once
// SimpleJoystick: the on-screen movement stick of the mobile control scheme. One per scene, published as
// `Instance` on creation; the locomotion and the vehicles read HorizontalValue and VerticalValue (each -1..1)
// every frame. This class carries the two values; turning a finger's drag into them comes with the on-screen
// controls' own work (a scripted player or a test may set them directly). Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace MetroSandbox {

class SimpleJoystick : public engine::Component {
public:
    static engine::Ref<SimpleJoystick> Instance;

    float HorizontalValue = 0.0f;
    float VerticalValue = 0.0f;

    void Awake() override { Instance = this; }
};

}  // namespace MetroSandbox
