#pragma once
// A test world with the engine's input and UI systems, a display (an Xvfb server started for the test when
// the process has none) and, on request, an off-screen renderer drawing the world.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestWorld.h"
#include "app/desktop/HeadlessDisplay.h"
#include "app/desktop/OffscreenRenderer.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/UISystem.h"

namespace ruzo::test {

class DesktopFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;

    void TearDown() override {
        renderer.reset();
        display.Stop();
        engine::Screen::Reset();
    }

    // A display for drawing; false (with the reason in `why`) when none can be had.
    bool StartDisplay(std::string& why) {
        std::string error;
        if (display.Start(error)) return true;
        why = error;
        return false;
    }

    // Starts the display and the renderer; the caller skips the test when it returns false.
    bool StartRenderer(std::string& why) {
        std::string displayError;
        const bool haveDisplay = StartDisplay(displayError);
        renderer = std::make_unique<desktop::OffscreenRenderer>();
        std::string error;
        if (renderer->Init(kWidth, kHeight, error)) return true;
        why = "no display can be started (" + (haveDisplay ? std::string("display up") : displayError) +
              "; renderer: " + error + ")";
        renderer.reset();
        return false;
    }

    TestWorld world;
    engine::InputSystem input;
    engine::UISystem ui;
    desktop::HeadlessDisplay display;
    std::unique_ptr<desktop::OffscreenRenderer> renderer;
};

#define RUZO_NEED_RENDERER()                            \
    do {                                                \
        std::string why_;                               \
        if (!StartRenderer(why_)) GTEST_SKIP() << why_; \
    } while (false)

}  // namespace ruzo::test
