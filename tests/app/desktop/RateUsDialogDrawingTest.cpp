// The SDK's rating dialog on screen: the front end draws it over the game, and mouse clicks through SDL's
// queue choose stars and submit.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "DesktopFixture.h"
#include "app/desktop/PngImage.h"
#include "app/desktop/SdlInput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/store/GooglePlayReviewManager.h"
#include "sdk/store/RateUsDialogBuilder.h"

namespace ruzo::test {
namespace {

using desktop::PngImage;
using engine::GameObject;

// Finds out what the rating dialog shows by counting gold pixels inside a star's rectangle, and
// works it with synthetic SDL clicks at the centres of its objects. The dialog is built inactive
// or not yet shown, then activated, stepped and rendered; each later count needs a fresh
// RenderFrame after the click, because the count is taken from a capture. One test goes through
// the landscape layout from choosing a star to submitting, the other closes the portrait layout.
bool Gold(const PngImage::Pixel& p) {
    return p.r > 200 && p.g > 150 && p.g < 230 && p.b < 90;
}

class RateUsDialogDrawing : public DesktopFixture {
protected:
    // Window pixels (origin top-left) of the middle of `object`'s rectangle.
    void Centre(const GameObject& object, int& x, int& y) {
        const auto c = object.GetComponent<engine::RectTransform>()->GetWorldCorners();
        x = static_cast<int>((c[0].x + c[2].x) / 2.0f);
        // UI y is measured from the bottom and SDL's from the top, hence the subtraction from
        // kHeight.
        y = kHeight - static_cast<int>((c[0].y + c[2].y) / 2.0f);
    }
    void Click(desktop::SdlInput& sdl, const GameObject& object) {
        int x = 0, y = 0;
        Centre(object, x, y);
        // Move, press and release are each pumped and stepped on their own, so the UI sees the
        // pointer arrive before the press, and the press in an earlier step than the release.
        for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            if (type == SDL_MOUSEMOTION) {
                e.motion.x = x;
                e.motion.y = y;
            } else {
                e.button.button = SDL_BUTTON_LEFT;
                e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
                e.button.x = x;
                e.button.y = y;
            }
            SDL_PushEvent(&e);
            sdl.PumpEvents();
            world.Step();
        }
    }
    int GoldPixelsIn(const GameObject& object) {
        const PngImage shot = renderer->Capture();
        const auto c = object.GetComponent<engine::RectTransform>()->GetWorldCorners();
        int n = 0;
        // Corner 2 is the upper right and corner 0 the lower left, so the scan starts at kHeight -
        // c[2].y. With y from 100 to 140 it covers the 40 rows from kHeight - 140 to kHeight -
        // 101. Nothing here clips the rectangle to the picture.
        for (int y = kHeight - static_cast<int>(c[2].y); y < kHeight - static_cast<int>(c[0].y); ++y)
            for (int x = static_cast<int>(c[0].x); x < static_cast<int>(c[2].x); ++x)
                n += Gold(shot.At(x, y));
        return n;
    }
    // With RUZO_TEST_PICTURES=DIR the pictures are kept for a look.
    void Keep(const std::string& name) {
        const char* dir = std::getenv("RUZO_TEST_PICTURES");
        std::string error;
        // A failed save leaves its message in `error`, which is not checked, so it can't fail a
        // test.
        if (dir != nullptr) renderer->SavePng(std::string(dir) + "/" + name + ".png", error);
    }
};

TEST_F(RateUsDialogDrawing, StarsAreDrawnAndTheMouseChoosesAndSubmits) {
    RUZO_NEED_RENDERER();
    engine::PlayerPrefs::UseMemory();
    engine::PlayerPrefs::DeleteAll();
    auto* review = GameObject::Create("GooglePlayReviewManager")->AddComponent<GooglePlayReviewManager>();
    // Goes with the "LandscapeDialogType1" path looked up below; the two have to change together.
    review->ReviewDialogType = 1;
    GameObject* sdkObject = GameObject::Create("Yieldra");
    GameObject* dialog = RateUsDialogBuilder::Build(world.scene(), *sdkObject);
    desktop::SdlInput sdl(renderer->window().sdlWindow());
    dialog->SetActive(true);
    world.Step(2);
    renderer->RenderFrame();
    Keep("rate-us-open");

    engine::Transform& panel = *dialog->transform().Find("LandscapeDialogType1/Panel");
    GameObject& star4 = panel.Find("Star4")->gameObject();
    GameObject& star5 = panel.Find("Star5")->gameObject();
    // An exact zero as the baseline, so gold found here later must come from the click.
    EXPECT_EQ(GoldPixelsIn(star4), 0) << "no star is filled before one is chosen";

    Click(sdl, star4);
    renderer->RenderFrame();
    Keep("rate-us-four-stars");
    EXPECT_GT(GoldPixelsIn(star4), 100) << "the fourth star is not drawn filled";
    // Tells a rating of four from one that fills the whole row.
    EXPECT_EQ(GoldPixelsIn(star5), 0) << "the fifth star is drawn filled";
    EXPECT_EQ(panel.Find("NotNowBtn/Text")->gameObject().GetComponent<engine::Text>()->text, "Submit");

    // The same button object as before the choice: its caption is now "Submit", though its name is
    // still NotNowBtn.
    Click(sdl, panel.Find("NotNowBtn")->gameObject());
    EXPECT_FALSE(dialog->activeSelf());
    renderer->RenderFrame();
    // The star's object still exists after closing, so its rectangle can still be measured on the
    // new frame.
    EXPECT_EQ(GoldPixelsIn(star4), 0) << "the closed dialog is still drawn";
}

TEST_F(RateUsDialogDrawing, ThePortraitReviewRequestTakesItsButtons) {
    RUZO_NEED_RENDERER();
    // Set before the dialog is built and activated; the panel is then looked up under the portrait
    // layout.
    engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
    auto* review = GameObject::Create("GooglePlayReviewManager")->AddComponent<GooglePlayReviewManager>();
    review->ReviewDialogType = 2;
    GameObject* sdkObject = GameObject::Create("Yieldra");
    GameObject* dialog = RateUsDialogBuilder::Build(world.scene(), *sdkObject);
    desktop::SdlInput sdl(renderer->window().sdlWindow());
    dialog->SetActive(true);
    world.Step(2);
    renderer->RenderFrame();
    Keep("rate-us-request-portrait");
    engine::Transform& panel = *dialog->transform().Find("PortraitDialogType2/Panel");
    // Counted before any click: unlike in the landscape dialog, these stars are gold from the
    // start.
    EXPECT_GT(GoldPixelsIn(panel.Find("Star3")->gameObject()), 50) << "the request's stars are not drawn";
    Click(sdl, panel.Find("NotNowBtn")->gameObject());
    EXPECT_FALSE(dialog->activeSelf());
}

}  // namespace
}  // namespace ruzo::test
