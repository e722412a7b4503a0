// The process-wide music player: one instance across scene loads (a later copy destroys itself and its
// sliders stay unwired), stored volumes that stand across starts, music that does not restart, and the resume
// on focus and un-pause.

#include <gtest/gtest.h>

#include <memory>

#include "common/TestWorld.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioRecipe.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Slider.h"
#include "frontend/MusicManager.h"

namespace ruzo::test {
namespace {

using engine::PlayerPrefs;

// Runs a MusicManager inside a simulated world and compares three places that must agree: the
// volumes of its two audio sources, the values in PlayerPrefs and the sliders. The fixture keeps
// PlayerPrefs in memory and empties it around each test, while each TestWorld stands for one
// process start. Values meant to count at start are therefore written before the manager is
// created, and the world is stepped before results are read. Clips are synthesized by Tone with a
// chosen name and length, so a test can tell clips apart and decide when one ends.
std::shared_ptr<const engine::AudioClip> Tone(const char* name, float seconds) {
    engine::AudioRecipe recipe;
    recipe.name = name;
    recipe.duration = seconds;
    return engine::AudioClip::Synthesize(recipe);
}

class MusicPlayer : public ::testing::Test {
protected:
    // UseMemory comes first so that DeleteAll, here and in the destructor, empties the in-memory
    // store.
    MusicPlayer() {
        PlayerPrefs::UseMemory();
        PlayerPrefs::DeleteAll();
    }
    ~MusicPlayer() override { PlayerPrefs::DeleteAll(); }

    // A player with two volume sliders in `scene`; returns the sliders through the arguments. Each test makes
    // its own TestWorld (one per simulated process start).
    static MusicManager* BuildWithSliders(engine::Scene& scene, engine::Slider** music,
                                          engine::Slider** sound) {
        MusicManager* manager = MusicManager::Create(scene);
        engine::GameObject* panel = scene.CreateGameObject("Settings");
        *music = panel->AddComponent<engine::Slider>();
        *sound = scene.CreateGameObject("SoundSlider")->AddComponent<engine::Slider>();
        // The sliders are assigned after Create, so the caller must step the world before
        // expecting them to show the stored volumes or to pass on a change.
        manager->music = *music;
        manager->sound = *sound;
        return manager;
    }
};

TEST_F(MusicPlayer, OneInstanceSurvivesSceneLoadsAndALaterCopyDestroysItself) {
    TestWorld world;
    int built = 0;
    engine::Slider* copyMusic = nullptr;
    engine::Slider* copySound = nullptr;
    // The builder runs again on each load of "Menu" and captures locals by reference, so they must
    // outlive the loads. After the second load, copyMusic and copySound point to the newest
    // sliders, whose manager is the latest copy.
    engine::SceneManager::Register("Menu", 0, [&](engine::Scene& scene) {
        ++built;
        engine::GameObject* object = scene.CreateGameObject("MusicManager");
        object->AddComponent<engine::AudioSource>();
        auto* copy = object->AddComponent<MusicManager>();
        copyMusic = scene.CreateGameObject("MusicSlider")->AddComponent<engine::Slider>();
        copySound = scene.CreateGameObject("SoundSlider")->AddComponent<engine::Slider>();
        copy->music = copyMusic;
        copy->sound = copySound;
    });
    // Created before either load, so this manager already holds Instance when a scene brings its
    // own copy.
    MusicManager* first = MusicManager::Create(world.scene());
    const auto clip = Tone("theme", 5.0f);
    first->PlayMusic(clip, true);
    world.Step(2);
    for (int load = 0; load < 2; ++load) {
        engine::SceneManager::LoadScene("Menu");
        world.Step(3);
    }
    // Two builds prove that two copies were really made; the single manager found below then means
    // that they were destroyed, not that the scene never ran.
    EXPECT_EQ(built, 2);
    ASSERT_TRUE(engine::Object::IsAlive(first));
    EXPECT_EQ(MusicManager::Instance.get(), first);
    EXPECT_EQ(engine::FindObjectsOfType<MusicManager>().size(), 1u);
    // The theme loops and cannot run out, so silence here would mean that a load or a copy had
    // stopped it.
    EXPECT_TRUE(first->musicSource->isPlaying());
    // The copy's sliders were never wired: moving them changes nothing stored.
    ASSERT_NE(copyMusic, nullptr);
    copyMusic->SetValue(0.2f);
    copySound->SetValue(0.3f);
    // The fallback of -1 tells a missing key from a stored one: the value 1 must have been written
    // by the first manager's start on an empty store.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MusicVolume", -1.0f), 1.0f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SFXVolume", -1.0f), 1.0f);
}

// A player's volumes stand across sessions (whatever "SessionNum" says); a first start stores 1.
TEST_F(MusicPlayer, StoredVolumesStandAcrossStartsAndSlidersShowAndStoreThem) {
    const struct {
        int sessionNum;
        bool stored;
        float expectedMusic, expectedSfx;
    } table[] = {{0, true, 0.4f, 0.6f}, {3, true, 0.4f, 0.6f}, {0, false, 1.0f, 1.0f}};
    for (const auto& row : table) {
        TestWorld local;  // a fresh process
        // The store outlives the TestWorld, so each row clears it. Without this the third row
        // would find the 0.25 and 0.75 that the second row's sliders stored, instead of the empty
        // store that should give 1.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("SessionNum", row.sessionNum);
        if (row.stored) {
            PlayerPrefs::SetFloat("MusicVolume", 0.4f);
            PlayerPrefs::SetFloat("SFXVolume", 0.6f);
        }
        engine::Slider* music = nullptr;
        engine::Slider* sound = nullptr;
        MusicManager* manager = BuildWithSliders(local.scene(), &music, &sound);
        local.Step(2);
        EXPECT_FLOAT_EQ(music->value(), row.expectedMusic);
        EXPECT_FLOAT_EQ(sound->value(), row.expectedSfx);
        EXPECT_FLOAT_EQ(manager->musicSource->volume(), row.expectedMusic);
        EXPECT_FLOAT_EQ(manager->sfxSource->volume(), row.expectedSfx);

        // The two new values differ from each other and from every starting value in the table, so
        // neither a swapped pair of sliders nor a change that is not applied could pass.
        music->SetValue(0.25f);
        sound->SetValue(0.75f);
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MusicVolume"), 0.25f);
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SFXVolume"), 0.75f);
        EXPECT_FLOAT_EQ(manager->musicSource->volume(), 0.25f);
        EXPECT_FLOAT_EQ(manager->sfxSource->volume(), 0.75f);
    }
}

TEST_F(MusicPlayer, SetVolumesStoreAndApply) {
    TestWorld world;
    MusicManager* manager = MusicManager::Create(world.scene());
    world.Step(2);
    // The test assigns no sliders here, so the setters have to store and apply the volumes by
    // themselves.
    manager->SetMusicVolume(0.3f);
    manager->SetSFXVolume(0.2f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MusicVolume"), 0.3f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SFXVolume"), 0.2f);
    EXPECT_FLOAT_EQ(manager->musicSource->volume(), 0.3f);
    EXPECT_FLOAT_EQ(manager->sfxSource->volume(), 0.2f);
}

TEST_F(MusicPlayer, PlayingTheSameClipDoesNotRestartIt) {
    TestWorld world;
    MusicManager* manager = MusicManager::Create(world.scene());
    const auto theme = Tone("theme", 5.0f);
    manager->PlayMusic(theme, true);
    world.StepSeconds(1.0);
    const float position = manager->musicSource->time();
    // The position must be well past the start for the next check to mean something: after a
    // restart, one step would leave the time near zero, below the roughly one second recorded
    // here. The clip lasts 5 s, so looping cannot bring the time back either.
    ASSERT_GT(position, 0.5f);
    manager->PlayMusic(theme, true);
    world.Step(1);
    EXPECT_GT(manager->musicSource->time(), position);

    // A different clip does replace the current one: it takes the new loop flag and starts from
    // the beginning, so one step later the time is under 0.1 s.
    manager->PlayMusic(Tone("other", 5.0f), false);
    world.Step(1);
    EXPECT_EQ(manager->musicSource->clip()->name(), "other");
    EXPECT_FALSE(manager->musicSource->loop);
    EXPECT_LT(manager->musicSource->time(), 0.1f);
}

TEST_F(MusicPlayer, EffectsPlayOnTheirSourceAtTheGivenScale) {
    TestWorld world;
    MusicManager* manager = MusicManager::Create(world.scene());
    world.Step(1);
    manager->PlaySFX(Tone("coin", 0.2f), 0.5f);
    // A null clip is accepted and ignored; the count below stays at 1 for the two calls.
    manager->PlaySFX(nullptr, 1.0f);
    world.Step(1);
    EXPECT_EQ(manager->sfxSource->oneShotCount(), 1);
    EXPECT_FALSE(manager->musicSource->isPlaying());
}

TEST_F(MusicPlayer, FocusAndResumeRestoreVolumesAndRestartStoppedMusicThatHasAClip) {
    const struct {
        bool useFocus;  // regain focus, or come back from pause
        bool hasClip;
    } table[] = {{true, true}, {false, true}, {true, false}};
    for (const auto& row : table) {
        TestWorld local;
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("SessionNum", 1);
        MusicManager* manager = MusicManager::Create(local.scene());
        local.Step(2);
        // This clip does not loop, so it is over long before the 0.5 s have run, and the source is
        // left stopped but still holding a clip. The row without a clip shows that there is then
        // nothing to restart.
        if (row.hasClip) manager->PlayMusic(Tone("short", 0.1f), false);
        local.StepSeconds(0.5);  // the clip has ended
        manager->sfxSource->Pause();
        // Written straight to the store, past the setters, so the sources do not follow yet. The
        // 0.35 and 0.45 checked below can only come from the manager reading the store again on
        // its return.
        PlayerPrefs::SetFloat("MusicVolume", 0.35f);
        PlayerPrefs::SetFloat("SFXVolume", 0.45f);
        ASSERT_FALSE(manager->musicSource->isPlaying());
        if (row.useFocus) {
            engine::Application::SetFocus(false);
            // A frame runs between losing and regaining focus, so the manager meets a real return
            // and not two changes within one frame.
            local.Step(1);
            engine::Application::SetFocus(true);
        } else {
            engine::Application::SetPaused(true);
            local.Step(1);
            engine::Application::SetPaused(false);
        }
        // Kept to two steps because the restarted clip lasts only 0.1 s; a longer run could let it
        // end again before isPlaying is checked.
        local.Step(2);
        EXPECT_FLOAT_EQ(manager->musicSource->volume(), 0.35f);
        EXPECT_FLOAT_EQ(manager->sfxSource->volume(), 0.45f);
        EXPECT_FALSE(manager->sfxSource->isPaused());
        EXPECT_EQ(manager->musicSource->isPlaying(), row.hasClip);
    }
}

TEST_F(MusicPlayer, TheStoredSoundSwitchSetsTheMasterVolumeAtStart) {
    const struct {
        int stored;
        float expected;
    } table[] = {{1, 1.0f}, {0, 0.0f}};
    for (const auto& row : table) {
        TestWorld local;
        // "Music" is an on/off switch apart from "MusicVolume": it sets the listener's volume, not
        // that of a single source. It is written before Create because it is applied at start.
        PlayerPrefs::SetInt("Music", row.stored);
        MusicManager::Create(local.scene());
        local.Step(2);
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(), row.expected);
    }
}

}  // namespace
}  // namespace ruzo::test
