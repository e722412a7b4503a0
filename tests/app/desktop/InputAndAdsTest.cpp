// Input from the window reaching the engine, and the simulated ads on screen.

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DesktopFixture.h"
#include "app/desktop/AdOverlay.h"
#include "app/desktop/SdlInput.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchscreen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/ServiceRuntime.h"
#include "platform/ads/BannerBoard.h"
#include "platform/ads/FullScreenPresenter.h"

namespace ruzo::test {
namespace {

using engine::GameObject;
using engine::Vector2;

// ---- SDL events to the engine's devices (no window needed: positions use the engine's 1280 x 720 screen)

SDL_Event KeyEvent(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    // Only the scancode, the physical key, is filled in. The keycode stays zero, so the cases pass
    // only if SdlInput maps keys by scancode.
    e.key.keysym.scancode = code;
    return e;
}
SDL_Event Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
SDL_Event Wheel(float y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // SDL reports the wheel twice, as a precise float and as whole notches. The cast cuts towards
    // zero, so 0.5 would give a precise 0.5 and 0 notches.
    e.wheel.preciseY = y;
    e.wheel.y = static_cast<int>(y);
    return e;
}
SDL_Event Axis(SDL_GameControllerAxis axis, int value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    // SDL's axis values are signed 16-bit: sticks run from -32768 to 32767, with negative y
    // meaning up, and triggers from 0 to 32767.
    e.caxis.value = static_cast<Sint16>(value);
    return e;
}
SDL_Event PadButton(SDL_GameControllerButton b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(b);
    return e;
}
SDL_Event Finger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    // With a fixed id, events made by this helper belong to one and the same finger. The
    // coordinates are fractions of the window from 0 to 1, not pixels.
    e.tfinger.fingerId = 7;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event WindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    return e;
}
SDL_Event Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event holds its text in a fixed array, so a longer string is cut to fit and stays
    // terminated.
    SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
    return e;
}

// One row of the table: the events are handed over in order, and the check is stored as a function
// because it can run only after they have been handled.
struct DeviceCase {
    const char* name;
    std::vector<SDL_Event> events;
    std::function<void()> check;  // reads the devices after one latch
};

class SdlEvents : public ::testing::TestWithParam<DeviceCase> {
protected:
    TestWorld world;
    engine::InputSystem input;
};

TEST_P(SdlEvents, ReachTheEngineDevices) {
    desktop::SdlInput sdl(nullptr);
    // No real controller is opened, so the pad is marked as connected by hand. Without a connected
    // pad the stick, trigger and button cases would have no current gamepad to read.
    engine::Gamepad::device().SetConnected(true);
    for (const SDL_Event& e : GetParam().events) sdl.HandleEvent(e);
    // The checks look at the state of a frame, so the events handled above have to be latched
    // first.
    engine::InputSystem::LatchDevices();
    GetParam().check();
}

std::vector<DeviceCase> DeviceCases() {
    using engine::Key;
    // The table is built when the suite is registered, before any test runs. The expectations
    // therefore sit inside lambdas, which the test body calls.
    return {
        {"KeyDownAndUp",
         {KeyEvent(SDL_SCANCODE_W, true)},
         [] { EXPECT_TRUE(engine::Keyboard::current()[Key::W].isPressed()); }},
        {"DigitRowAndArrows",
         {KeyEvent(SDL_SCANCODE_0, true), KeyEvent(SDL_SCANCODE_LEFT, true)},
         [] {
             EXPECT_TRUE(engine::Keyboard::current()[Key::Digit0].isPressed());
             EXPECT_TRUE(engine::Keyboard::current()[Key::LeftArrow].isPressed());
         }},
        {"MouseYGrowsUpwards",
         {Motion(100, 20)},
         [] {
             EXPECT_FLOAT_EQ(engine::Mouse::current().position().x, 100.0f);
             // Window y counts down from the top and engine y up from the bottom: 720 - 20 = 700.
             EXPECT_FLOAT_EQ(engine::Mouse::current().position().y, 700.0f);
         }},
        {"WheelNotches", {Wheel(1.0f)}, [] { EXPECT_FLOAT_EQ(engine::Mouse::current().scroll().y, 1.0f); }},
        {"StickUpIsPositive",
         {Axis(SDL_CONTROLLER_AXIS_LEFTX, 0), Axis(SDL_CONTROLLER_AXIS_LEFTY, -32767)},
         [] {
             ASSERT_NE(engine::Gamepad::current(), nullptr);
             // Pushing the stick up gives SDL's -32767. Divided by 32767 and with its sign turned,
             // that is +1.
             EXPECT_NEAR(engine::Gamepad::current()->leftStick().y, 1.0f, 1e-4f);
             EXPECT_NEAR(engine::Gamepad::current()->leftStick().x, 0.0f, 1e-4f);
         }},
        {"RightStickAndTrigger",
         {Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767), Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767)},
         [] {
             EXPECT_NEAR(engine::Gamepad::current()->rightStick().x, 1.0f, 1e-4f);
             EXPECT_NEAR(engine::Gamepad::current()->rightTrigger(), 1.0f, 1e-4f);
         }},
        {"FaceButtonByPosition",
         {PadButton(SDL_CONTROLLER_BUTTON_A, true), PadButton(SDL_CONTROLLER_BUTTON_Y, true)},
         [] {
             // SDL names the buttons after the Xbox layout, where A is the bottom one and Y the
             // top one. The engine names them by position.
             EXPECT_TRUE(engine::Gamepad::current()->button(engine::GamepadButton::South).isPressed());
             EXPECT_TRUE(engine::Gamepad::current()->button(engine::GamepadButton::North).isPressed());
         }},
        {"TouchInScreenPixels",
         {Finger(SDL_FINGERDOWN, 0.5f, 0.25f)},
         [] {
             ASSERT_EQ(engine::Touchscreen::current().touches().size(), 1u);
             EXPECT_FLOAT_EQ(engine::Touchscreen::current().touches()[0].position.x, 640.0f);
             // The finger is at 0.25 x 720 = 180 from the top, which is 720 - 180 = 540 from the
             // bottom. Across, 0.5 x 1280 = 640.
             EXPECT_FLOAT_EQ(engine::Touchscreen::current().touches()[0].position.y, 540.0f);
         }},
        {"TypedText",
         {Text("h\xC3\xA9")},
         [] { EXPECT_EQ(engine::Keyboard::current().textThisFrame(), "h\xC3\xA9"); }},
        {"FocusLossReleasesKeys",
         {KeyEvent(SDL_SCANCODE_LSHIFT, true), WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)},
         [] {
             // No key-up event is sent in this case, so the release has to come from the loss of
             // focus itself. Otherwise a key let go in another window would stay held.
             EXPECT_FALSE(engine::Keyboard::current()[Key::LeftShift].isPressed());
             EXPECT_FALSE(engine::Application::isFocused);
         }},
        {"MinimisingPauses",
         {WindowEvent(SDL_WINDOWEVENT_MINIMIZED)},
         [] { EXPECT_TRUE(engine::Application::isPaused()); }},
    };
}

INSTANTIATE_TEST_SUITE_P(Cases, SdlEvents, ::testing::ValuesIn(DeviceCases()),
                         [](const ::testing::TestParamInfo<DeviceCase>& p) {
                             // The name becomes part of the test's name, so it may hold only
                             // letters, digits and underscores and must be unique in the table.
                             return std::string(p.param.name);
                         });

TEST(SdlEventsQuit, WindowCloseQuitsTheGame) {
    TestWorld world;
    desktop::SdlInput sdl(nullptr);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    sdl.HandleEvent(quit);
    // Step returns false once the game has been asked to quit, which is how the request made by
    // the event shows here.
    EXPECT_FALSE(world.Step());
}

// ---- a click through SDL's queue, the mouse device, the event system and the button

class WindowClicks : public DesktopFixture {
protected:
    // A 200 x 80 button at the centre of the screen on an overlay canvas, with an event system.
    engine::Button* MakeButton() {
        GameObject* events = GameObject::Create("EventSystem");
        events->AddComponent<engine::EventSystem>();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        GameObject* go = GameObject::Create("Button");
        go->transform().SetParent(&canvas->transform(), false);
        go->AddComponent<engine::Image>();
        auto* button = go->AddComponent<engine::Button>();
        // In the 640 x 360 window the centred button covers x from 220 to 420 and y from 140 to
        // 220. The click positions in the tests rely on these edges.
        go->GetComponent<engine::RectTransform>()->SetSizeDelta({200, 80});
        button->onClick.AddListener([this] { ++clicks; });
        return button;
    }

    // Left press and release at window pixels (origin top-left), through SDL's event queue.
    void ClickAt(desktop::SdlInput& sdl, int x, int y) {
        // The pointer is moved first, so that it is already in place when the press arrives.
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
        // SDL_Event is a union, so the motion's fields are cleared before the same memory is used
        // for a button event.
        e = SDL_Event{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
        // Press and release each get their own pump and step, so the game sees the button down in
        // one frame and up in the next instead of both at once.
        sdl.PumpEvents();
        world.Step();
        // The event still holds the button and position of the press, so the release happens at
        // the same point.
        e.type = SDL_MOUSEBUTTONUP;
        e.button.state = SDL_RELEASED;
        SDL_PushEvent(&e);
        sdl.PumpEvents();
        world.Step();
    }

    int clicks = 0;
};

TEST_F(WindowClicks, AClickOnTheButtonsRectangleReachesItsListener) {
    RUZO_NEED_RENDERER();
    MakeButton();
    desktop::SdlInput sdl(renderer->window().sdlWindow());
    world.Step();
    // This is (410, 150), 10 pixels inside the button's right and top edges. The next click, at
    // (430, 180), is 10 pixels beyond the right edge.
    ClickAt(sdl, kWidth / 2 + 90, kHeight / 2 - 30);  // inside, near a corner
    EXPECT_EQ(clicks, 1);
    ClickAt(sdl, kWidth / 2 + 110, kHeight / 2);  // just right of it
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowClicks, AFullScreenAdTakesClicksUntilItsCloseButtonClosesIt) {
    RUZO_NEED_RENDERER();
    MakeButton();
    // The runtime and the overlay both read the world's clock, so the ad's time passes with the
    // test's steps and not with real time.
    platform::ServiceRuntime runtime([this] { return world.clock().Now(); });
    platform::FullScreenPresenter presenter(runtime);
    presenter.SetFrontEndDrawsAds(true);
    desktop::AdOverlay ads(&presenter, [this] { return world.clock().Now(); });
    renderer->frame().SetAdOverlay(&ads);
    desktop::SdlInput sdl(renderer->window().sdlWindow());
    // The result tells SdlInput whether the ad took the click. A click that was taken must not
    // reach the game's button as well.
    sdl.onLeftClick = [&](float x, float y) { return ads.HandleClick(x, y); };

    int closed = 0;
    int rewarded = 0;
    platform::FullScreenScript script;
    // One second of the world's time. The 1.2 seconds stepped later take the ad past it, so that
    // its close button works.
    script.duration = 1.0;
    platform::FullScreenEmitters emitters;
    // The callbacks refer to counters on this test's stack, so these are declared before the
    // runtime can call them and read after it has been pumped.
    emitters.closed = [&] { ++closed; };
    emitters.rewarded = [&] { ++rewarded; };
    presenter.Present(this, platform::OnScreenAd{"admob", "rewarded", "unit-rv", 0.0, {}, false}, script,
                      platform::CallbackThread::Main, emitters);
    runtime.Pump();
    renderer->RenderFrame();
    // The ad covers the button: a picture of the cover, and the click stays with the ad.
    EXPECT_LT(renderer->Capture().At(5, kHeight / 2).r, 60);
    // The point is the middle of the game's button, so a click that got past the ad would be
    // counted.
    ClickAt(sdl, kWidth / 2, kHeight / 2);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(ads.fullScreenUp());

    // After its duration the close button ends it; the simulation then emits the reward and the close.
    world.StepSeconds(1.2);
    runtime.Pump();
    renderer->RenderFrame();
    // The rectangle comes from the overlay's own layout for this window size, so the test aims at
    // its centre without repeating the layout's numbers.
    const desktop::TextBox close = desktop::AdOverlay::CloseButtonRect(kWidth, kHeight);
    ClickAt(sdl, static_cast<int>((close.x0 + close.x1) / 2), static_cast<int>((close.y0 + close.y1) / 2));
    runtime.Pump();
    EXPECT_FALSE(ads.fullScreenUp());
    // Exact counts: a close or a reward that was reported twice would fail as well as a missing
    // one.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(clicks, 0);

    ClickAt(sdl, kWidth / 2, kHeight / 2);
    EXPECT_EQ(clicks, 1) << "with the ad gone the game gets clicks again";
    // The renderer belongs to the fixture and outlives the local overlay, so its pointer is
    // cleared before the overlay goes out of scope.
    renderer->frame().SetAdOverlay(nullptr);
}

TEST_F(WindowClicks, ABannerIsDrawnWhereItSitsAndTakesTheClicksOnIt) {
    RUZO_NEED_RENDERER();
    MakeButton();
    platform::BannerBoard board(kWidth);  // a device as wide in dp as the window is in pixels
    int bannerClicks = 0;
    platform::OnScreenBanner banner;
    banner.network = "admob";
    banner.vertical = platform::BannerAnchor::Start;  // top centre: 320 x 50 pixels from x = 160
    // The id is kept because the banner is added hidden and is switched on through it further
    // down.
    const auto id = board.Add(banner, [&] { ++bannerClicks; });
    // There is no presenter here: this overlay deals only with the banners of the board.
    desktop::AdOverlay ads(nullptr, [this] { return world.clock().Now(); });
    ads.SetBannerBoard(&board);
    renderer->frame().SetAdOverlay(&ads);
    desktop::SdlInput sdl(renderer->window().sdlWindow());
    sdl.onLeftClick = [&](float x, float y) { return ads.HandleClick(x, y); };

    // Not on screen until its network says so: nothing drawn, nothing clicked.
    renderer->RenderFrame();
    EXPECT_LT(renderer->Capture().At(170, 10).r, 60);
    // The point (170, 10) is inside the banner's place, x from 160 to 480 and y from 0 to 50, but
    // away from the game's button.
    ClickAt(sdl, 170, 10);
    EXPECT_EQ(bannerClicks, 0);

    board.SetOnScreen(id, true);
    renderer->RenderFrame();
    EXPECT_GT(renderer->Capture().At(170, 10).r, 200) << "the banner's light rectangle";
    // At x = 150 the pixel is 10 to the left of the banner's edge, so this catches a banner drawn
    // too wide or too far left.
    EXPECT_LT(renderer->Capture().At(150, 10).r, 60) << "left of it the game shows";
    ClickAt(sdl, 170, 10);
    EXPECT_EQ(bannerClicks, 1);
    EXPECT_EQ(clicks, 0);
    // The centre, (320, 180), lies below the banner's 50 pixels, so the overlay lets the click
    // through to the game.
    ClickAt(sdl, kWidth / 2, kHeight / 2);  // the game's button, below the banner
    EXPECT_EQ(bannerClicks, 1);
    EXPECT_EQ(clicks, 1);
    renderer->frame().SetAdOverlay(nullptr);
}

TEST(AdLayout, BannersSitWhereTheirNetworksPositionCodesSay) {
    struct Case {
        const char* network;
        int code;
        float x0, y0;  // expected top-left corner of a 320 x 50 dp banner: 640 x 100 pixels
    };
    // The window is 1280 pixels for 640 dp, so 1 dp is 2 pixels. Centred is (1280 - 640) / 2 = 320
    // across and (720 - 100) / 2 = 310 down; the right edge gives 640 and the bottom 620. The
    // networks number the places differently: code 1 is bottom centre for "admob" and top centre
    // for "max".
    const Case cases[] = {
        {"admob", 0, 320, 0}, {"admob", 1, 320, 620}, {"admob", 2, 0, 0},     {"admob", 3, 640, 0},
        {"admob", 4, 0, 620}, {"admob", 5, 640, 620}, {"admob", 6, 320, 310}, {"max", 0, 0, 0},
        {"max", 1, 320, 0},   {"max", 2, 640, 0},     {"max", 3, 320, 310},   {"max", 4, 0, 310},
        {"max", 5, 640, 310}, {"max", 6, 0, 620},     {"max", 7, 320, 620},   {"max", 8, 640, 620}};
    for (const Case& c : cases) {
        platform::OnScreenBanner banner;
        // The cast to the network's own enum selects the AnchorsOf overload, so the same number is
        // read by that network's numbering.
        if (std::string(c.network) == "admob") {
            platform::AnchorsOf(static_cast<platform::AdmobAdPosition>(c.code), banner.horizontal,
                                banner.vertical);
        } else {
            platform::AnchorsOf(static_cast<platform::MaxBannerPosition>(c.code), banner.horizontal,
                                banner.vertical);
        }
        // Width and height are left at the banner's defaults, so the sizes checked below also pin
        // down the default of 320 x 50 dp.
        const desktop::TextBox r = desktop::AdOverlay::BannerRect(banner, 640, 1280, 720);
        EXPECT_FLOAT_EQ(r.x0, c.x0) << c.network << " " << c.code;
        EXPECT_FLOAT_EQ(r.y0, c.y0) << c.network << " " << c.code;
        EXPECT_FLOAT_EQ(r.x1 - r.x0, 640.0f);
        EXPECT_FLOAT_EQ(r.y1 - r.y0, 100.0f);
    }
    // An adaptive banner as wide as the device spans the window; one wider than the window is cut to it.
    platform::OnScreenBanner adaptive;
    adaptive.widthDp = 732;
    adaptive.heightDp = 90;
    desktop::TextBox r = desktop::AdOverlay::BannerRect(adaptive, 732, 1280, 720);
    EXPECT_FLOAT_EQ(r.x0, 0.0f);
    EXPECT_FLOAT_EQ(r.x1, 1280.0f);
    // The height grows by the same factor as the width: 1280 / 732 is about 1.749, so 90 dp become
    // about 157.4 pixels. The ratio is not a whole number, hence the tolerance.
    EXPECT_NEAR(r.y1 - r.y0, 90.0f * 1280.0f / 732.0f, 1e-3);
    // At 800 pixels for 732 dp, 2000 dp would be about 2186 pixels. The banner is cut to the
    // window's 800 and starts at 0, not at a negative x.
    adaptive.widthDp = 2000;
    r = desktop::AdOverlay::BannerRect(adaptive, 732, 800, 360);
    EXPECT_FLOAT_EQ(r.x0, 0.0f);
    EXPECT_FLOAT_EQ(r.x1, 800.0f);
}

}  // namespace
}  // namespace ruzo::test
