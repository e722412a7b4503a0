// The mobile scheme in a window: the mouse acts as a finger on the on-screen controls, through SDL's event
// queue, the mouse device and the UI's event system: a drag on the joystick walks the player, a click on JUMP
// jumps.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "DesktopFixture.h"
#include "app/desktop/SdlInput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/player/PlayerRig.h"
#include "gameplay/player/ThirdPersonController.h"

namespace ruzo::test {
namespace {

using engine::Vector2;

// Builds a player rig with mobile controls on a flat ground and drives it with synthetic SDL mouse
// events. A HUD object's world corners are turned into a window point, an event is pushed there,
// and SdlInput pumps it before the world steps, so one event reaches the game per step. The
// results are read from the hero's position and the motor's Grounded flag, not from the input
// layer.
class MobileMouse : public DesktopFixture {
protected:
    void SetUp() override {
        engine::Physics::ResetSettings();
        engine::LayerMask::ResetNames();
        engine::PlayerPrefs::UseMemory();
        // Clears the store selected on the line before, so this has to come after UseMemory.
        engine::PlayerPrefs::DeleteAll();
        engine::Resources::SetRoot(std::string(RUZO_SOURCE_DIR) + "/assets/resources");
    }
    void TearDown() override {
        engine::PlayerPrefs::DeleteAll();
        DesktopFixture::TearDown();
    }
    void BuildPlayer() {
        engine::GameObject* ground = world.Create("Ground");
        // The collider is 1 high and centred at -0.5, which puts its top face at y = 0.
        ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<engine::BoxCollider>()->SetSize({100.0f, 1.0f, 100.0f});
        MetroSandbox::PlayerRigOptions options;
        options.controllerType = MetroSandbox::ControllerType::Mobile;
        rig = MetroSandbox::PlayerRig::Build(world.scene(), options);
        world.Step(40);
    }
    // The centre of a UI object in window pixels (origin top-left, as SDL has them).
    static Vector2 WindowCentreOf(engine::GameObject& object) {
        const auto corners = object.GetComponent<engine::RectTransform>()->GetWorldCorners();
        // Corners 0 and 2 are diagonal opposites, so their mean is the centre. UI y grows upwards
        // and window y downwards: a centre at y = 150 becomes kHeight - 150.
        return {(corners[0].x + corners[2].x) * 0.5f,
                static_cast<float>(kHeight) - (corners[0].y + corners[2].y) * 0.5f};
    }
    void Push(desktop::SdlInput& sdl, Uint32 type, Vector2 at) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<int>(at.x);
            e.motion.y = static_cast<int>(at.y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = static_cast<int>(at.x);
            e.button.y = static_cast<int>(at.y);
        }
        SDL_PushEvent(&e);
        sdl.PumpEvents();
        world.Step();
    }

    MetroSandbox::PlayerRig rig;
};

TEST_F(MobileMouse, DragsTheJoystickAndClicksJump) {
    RUZO_NEED_RENDERER();
    desktop::SdlInput sdl(renderer->window().sdlWindow());
    BuildPlayer();
    // Taken after BuildPlayer's 40 steps, so settling on the ground doesn't count as walking.
    const engine::Vector3 start = rig.hero->transform().position();

    const Vector2 stick = WindowCentreOf(*rig.hud->Joystick);
    Push(sdl, SDL_MOUSEMOTION, stick);
    Push(sdl, SDL_MOUSEBUTTONDOWN, stick);
    for (int i = 1; i <= 6; ++i)
        Push(sdl, SDL_MOUSEMOTION, stick + Vector2(0.0f, -10.0f * i));  // up the screen
    // No event arrives during these steps: the button stays down with the pointer 60 pixels above
    // the stick's centre.
    world.Step(60);
    EXPECT_GT(engine::Vector3::Distance(rig.hero->transform().position(), start), 1.0f)
        << "the mouse held on the joystick walks the player";
    Push(sdl, SDL_MOUSEBUTTONUP, stick + Vector2(0.0f, -60.0f));
    world.Step(30);

    // Without this check, a player already in the air would pass the final expectation without
    // jumping.
    ASSERT_TRUE(rig.motor->Grounded);
    const Vector2 jump = WindowCentreOf(*rig.hud->Button_Jump);
    Push(sdl, SDL_MOUSEMOTION, jump);
    Push(sdl, SDL_MOUSEBUTTONDOWN, jump);
    Push(sdl, SDL_MOUSEBUTTONUP, jump);
    // Kept short so that the check falls while the player is still off the ground.
    world.Step(4);
    EXPECT_FALSE(rig.motor->Grounded) << "a click on JUMP jumps";
}

}  // namespace
}  // namespace ruzo::test
