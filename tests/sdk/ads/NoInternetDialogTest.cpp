// The no-internet dialog of the splash scene in a running start-up: offline with the check switched on, it
// comes up over the main menu with its Retry and Quit controls; Retry while still offline opens the Wi-Fi
// settings and keeps it up; Retry once the network is back closes it, gives the game its time scale back
// and starts Firebase again.

#include <string>

#include <gtest/gtest.h>

#include "StartupWorld.h"
#include "content/SplashScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Mouse.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace {

using adstest::StartupWorld;

constexpr const char* kOfflineThenBack =
    R"({"network": {"reachable": false, "changes": [{"at": 20.0, "reachable": true}]}})";

// Offline, with the no-internet check switched on by an earlier session's remote configuration.
struct OfflineRun : StartupWorld {
    OfflineRun() : StartupWorld({kOfflineThenBack, 0, false}) {
        engine::PlayerPrefs::SetInt("EnableNoInternetCheck", 1);
    }
};

// The visible panel's control of that name.
engine::GameObject* Control(Yieldra& sdk, const std::string& name) {
    engine::GameObject* dialog = sdk.NoInternetDialog.get();
    if (dialog == nullptr) return nullptr;
    for (const char* panel : {"Landscape", "Portrait"}) {
        engine::Transform* p = dialog->transform().Find(panel);
        if (p == nullptr || !p->gameObject().activeSelf()) continue;
        if (engine::Transform* c = p->Find(name)) return &c->gameObject();
    }
    return nullptr;
}

// Clicks the middle of `object` with the mouse, through the event system.
void Click(StartupWorld& run, engine::GameObject& object) {
    const auto corners = object.GetComponent<engine::RectTransform>()->GetWorldCorners();
    const engine::Vector2 middle{(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f};
    engine::Mouse& mouse = engine::Mouse::current();
    mouse.MoveTo(middle);
    run.Step();
    mouse.SetButton(engine::MouseButton::Left, true);
    run.Step();
    mouse.SetButton(engine::MouseButton::Left, false);
    run.Step();
}

TEST(NoInternetDialog, RetryClosesItOnlyOnceTheNetworkIsBack) {
    OfflineRun run;
    engine::InputSystem input;
    engine::UISystem ui;
    ASSERT_TRUE(run.RunUntil([&] { return run.ActiveScene() == "MainMenu"; }, 20.0));
    run.RunFor(0.5);

    engine::GameObject* dialog = run.sdk().NoInternetDialog.get();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->activeInHierarchy());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.1f);
    engine::GameObject* retry = Control(run.sdk(), "RetryButton");
    engine::GameObject* quit = Control(run.sdk(), "QuitButton");
    ASSERT_NE(retry, nullptr);
    ASSERT_NE(quit, nullptr);
    EXPECT_NE(retry->GetComponent<engine::Button>(), nullptr);
    EXPECT_EQ(retry->GetComponentInChildren<engine::Text>()->text, "Retry");
    EXPECT_EQ(quit->GetComponentInChildren<engine::Text>()->text, "Quit");
    // The dialog is on top: the pointer over Retry finds Retry first, not the menu below.
    const auto corners = retry->GetComponent<engine::RectTransform>()->GetWorldCorners();
    const engine::Vector2 middle{(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f};
    ASSERT_NE(engine::EventSystem::current(), nullptr);
    EXPECT_EQ(engine::EventSystem::current()->Raycast(middle).gameObject.get(), retry);

    // Still offline: the Wi-Fi settings open, the dialog stays.
    Click(run, *retry);
    EXPECT_EQ(run.Calls("native", "openWifiSettings").size(), 1u);
    EXPECT_TRUE(dialog->activeInHierarchy());
    const std::size_t firebaseStarts = run.LogCount("Call Sent to Initialize Firebase Method");

    // Back online (at 20 s): Retry closes it, time runs at its own pace again, Firebase starts again.
    ASSERT_TRUE(run.RunUntil([&] { return run.sdk().checkForInternetOnly(); }, 30.0));
    Click(run, *retry);
    run.RunFor(1.0);
    EXPECT_FALSE(dialog->activeInHierarchy());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_EQ(run.LogCount("Call Sent to Initialize Firebase Method"), firebaseStarts + 1);
    EXPECT_EQ(run.Calls("native", "openWifiSettings").size(), 1u);
}

TEST(NoInternetDialog, QuitEndsTheGame) {
    OfflineRun run;
    ASSERT_TRUE(run.RunUntil([&] { return run.ActiveScene() == "MainMenu"; }, 20.0));
    run.RunFor(0.5);
    engine::GameObject* quit = Control(run.sdk(), "QuitButton");
    ASSERT_NE(quit, nullptr);
    quit->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_FALSE(run.world().Step());
}

}  // namespace
