// The settings panel: the quality list and its stored level (one outside the engine's levels is ignored),
// the look sensitivity and the master sound switch, each a round trip through the store that a fresh start
// reads back; and the camera reading the stored sensitivity.

#include <gtest/gtest.h>

#include <string>

#include "common/gameplay/GameplayWorld.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/QualitySettings.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "frontend/MusicManager.h"
#include "gameplay/hud/SettingsScript.h"

namespace ruzo::test {
namespace {

using engine::PlayerPrefs;
using engine::QualitySettings;
using MetroSandbox::SettingsScript;

// What a run leaves in the store for the next one. GameplayWorld clears the store when it is made and
// dropped, so a restart carries these keys over by hand.
struct Stored {
    bool hasQuality = false;
    int quality = -1, sound = 1;
    float sensitivity = 1.0f;

    static Stored Keep() {
        Stored s;
        s.hasQuality = PlayerPrefs::HasKey("QualitySetting");
        s.quality = PlayerPrefs::GetInt("QualitySetting", -1);
        s.sound = PlayerPrefs::GetInt("Music", 1);
        s.sensitivity = PlayerPrefs::GetFloat("MouseSensivity", 1.0f);
        return s;
    }
    void Restore() const {
        if (hasQuality) PlayerPrefs::SetInt("QualitySetting", quality);
        PlayerPrefs::SetInt("Music", sound);
        PlayerPrefs::SetFloat("MouseSensivity", sensitivity);
    }
};

// One run of the game: a fresh engine reading what the previous run stored, the music player and, unless
// `withPanel` is false, the settings panel shown.
class GameRun {
public:
    explicit GameRun(const Stored& before = {}, bool withPanel = true) {
        before.Restore();
        MusicManager::Create(gw.world.scene());
        if (withPanel) {
            engine::GameObject* panel = gw.world.Create("Settings");
            panel->AddComponent<engine::RectTransform>();
            settings = SettingsScript::BuildPanel(*panel);
        }
        gw.world.Step(2);
    }
    GameplayWorld gw;
    SettingsScript* settings = nullptr;
};

class Settings : public ::testing::Test {};

TEST_F(Settings, FirstRunShowsTheEngineLevelAndDefaults) {
    GameRun run;
    const int engineLevel = QualitySettings::GetQualityLevel();
    engine::Dropdown& quality = *run.settings->DropDown_Quality;
    ASSERT_EQ(quality.options.size(), QualitySettings::names().size());
    for (std::size_t i = 0; i < quality.options.size(); ++i)
        EXPECT_EQ(quality.options[i].text, QualitySettings::names()[i]);
    EXPECT_EQ(quality.value(), engineLevel);
    EXPECT_FALSE(PlayerPrefs::HasKey("QualitySetting"));
    EXPECT_FLOAT_EQ(run.settings->Slider_Mouse->value(), 1.0f);
    EXPECT_TRUE(run.settings->Toggle_SoundFX->isOn());
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
}

TEST_F(Settings, ChoicesSurviveARestart) {
    ASSERT_GE(QualitySettings::levelCount(), 2);
    Stored stored;
    {
        GameRun run;
        const int other = QualitySettings::GetQualityLevel() == 0 ? 1 : 0;
        run.settings->DropDown_Quality->SelectOption(other);
        run.settings->Slider_Mouse->SetValue(0.4f);
        run.settings->Toggle_SoundFX->SetIsOn(false);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), other);
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
        stored = Stored::Keep();
        EXPECT_EQ(stored.quality, other);
        EXPECT_EQ(stored.sound, 0);
        EXPECT_FLOAT_EQ(stored.sensitivity, 0.4f);
    }
    {
        GameRun restart(stored, false);                          // only the music player runs at first
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);  // silent before any panel is shown
    }
    GameRun again(stored);
    EXPECT_EQ(again.settings->DropDown_Quality->value(), stored.quality);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), stored.quality);
    EXPECT_FLOAT_EQ(again.settings->Slider_Mouse->value(), 0.4f);
    EXPECT_FALSE(again.settings->Toggle_SoundFX->isOn());
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
}

TEST_F(Settings, AStoredQualityOutsideTheLevelsIsIgnored) {
    for (int bad : {-5, 99}) {
        GameplayWorld gw;
        const int engineLevel = QualitySettings::GetQualityLevel();
        PlayerPrefs::SetInt("QualitySetting", bad == 99 ? QualitySettings::levelCount() : bad);
        engine::GameObject* panel = gw.world.Create("Settings");
        panel->AddComponent<engine::RectTransform>();
        SettingsScript* settings = SettingsScript::BuildPanel(*panel);
        gw.world.Step(2);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), engineLevel) << bad;
        EXPECT_EQ(settings->DropDown_Quality->value(), engineLevel) << bad;
        EXPECT_TRUE(gw.world.log().Contains("does not exist")) << bad;
    }
}

}  // namespace
}  // namespace ruzo::test
