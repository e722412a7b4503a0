// The no-internet check and its dialog on the SDK object: when it shows the dialog and slows time, and the
// time scale the game gets back when the dialog closes.

#include <gtest/gtest.h>

#include "SdkTestWorld.h"
#include "engine/core/Time.h"

namespace {

using sdktest::SdkTestWorld;

struct TimeScaleCase {
    const char* name;
    float before;  // the game's time scale when the dialog comes up (0: paused)
};

class NoInternetTimeScale : public ::testing::TestWithParam<TimeScaleCase> {};

TEST_P(NoInternetTimeScale, TheDialogGivesBackTheGamesOwnTimeScale) {
    SdkTestWorld w(false);
    engine::GameObject* dialog = w.world.Create("NoInternetDialog");
    dialog->SetActive(false);
    w.sdk->NoInternetDialog = dialog;
    w.sdk->setEnableNoInternetCheck(true);
    engine::Time::timeScale = GetParam().before;

    EXPECT_FALSE(w.sdk->checkForNoInternetDialog());
    EXPECT_TRUE(dialog->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.1f);
    // Asked again while it is up (another request): the game's own scale is still the one remembered.
    EXPECT_FALSE(w.sdk->checkForNoInternetDialog());

    w.SetOnline(true);
    w.sdk->disableNoInternetDialog();
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, GetParam().before);
}

const TimeScaleCase kTimeScales[] = {{"Running", 1.0f}, {"Paused", 0.0f}, {"SlowMotion", 0.5f}};

INSTANTIATE_TEST_SUITE_P(Cases, NoInternetTimeScale, ::testing::ValuesIn(kTimeScales),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(NoInternetCheck, SwitchedOffLetsTheCallerGoOnAndOnlineAnswersTrue) {
    SdkTestWorld w(false);
    EXPECT_TRUE(w.sdk->checkForNoInternetDialog());
    EXPECT_EQ(w.Count("No Internet Dialog is Disabled. Not Showing it."), 1u);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
    w.SetOnline(true);
    EXPECT_TRUE(w.sdk->checkForNoInternetDialog());
    EXPECT_EQ(w.Count("Network Aavailable."), 1u);
}

}  // namespace
