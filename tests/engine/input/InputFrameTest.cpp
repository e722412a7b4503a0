// The input system inside the engine's frame: devices are latched once at the frame start, so every reader of
// a frame (Update, LateUpdate) sees the same edges, and a second input system does not latch them again.

#include <vector>

#include <gtest/gtest.h>

#include "common/TestWorld.h"
#include "engine/core/Component.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputDevice.h"

namespace {

using engine::InputAction;
using engine::InputActionType;

class InteractReader : public engine::Component {
public:
    InteractReader() : interact(InputActionType::Button, "<Keyboard>/e") {}
    void Awake() override { interact.Enable(); }
    void Update() override { updateSaw.push_back(interact.WasReleasedThisFrame()); }
    void LateUpdate() override { lateSaw.push_back(interact.WasReleasedThisFrame()); }

    InputAction interact;
    std::vector<bool> updateSaw;
    std::vector<bool> lateSaw;
};

TEST(InputFrame, EveryPhaseOfAFrameSeesTheSameEdgeOnce) {
    ruzo::test::TestWorld world;
    engine::InputSystem input;
    engine::InputSystem second;  // stays inert: the devices must not be latched twice per frame
    EXPECT_TRUE(input.active());
    EXPECT_FALSE(second.active());
    engine::ScriptedInputDevice player;

    auto* reader = world.Create("reader")->AddComponent<InteractReader>();
    world.Step();                   // Start runs; no input yet
    player.TapKey(engine::Key::E);  // down next frame, released the frame after
    world.Step(3);

    const std::vector<bool> expected = {false, false, true, false};
    EXPECT_EQ(reader->updateSaw, expected);
    EXPECT_EQ(reader->lateSaw, expected);
}

}  // namespace
