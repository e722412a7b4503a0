// The gameplay sound table: every named sound plays its clip at its volume through the music player, the
// delayed whoosh, the swimming loop, the gameplay music, and the shipped table's clips.

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "HudFixture.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "gameplay/hud/AudioManager.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/player/ThirdPersonController.h"

namespace ruzo::test {
namespace {

using MetroSandbox::AudioManager;

// The play member is a plain function pointer, so the lambdas in the table must not capture
// anything.
struct SoundCase {
    const char* name;
    void (*play)(AudioManager&);
    const char* clip;  // the clip's name, or the prefix of an array's clips ("" when nothing plays)
    float volume;
};
// GoogleTest finds this overload by the argument's namespace and prints the case's name; without
// it a failure would show the struct as raw bytes.
void PrintTo(const SoundCase& c, std::ostream* os) {
    *os << c.name;
}

class GameSound : public HudTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(GameSound, PlaysItsClipAtItsVolume) {
    const SoundCase& c = GetParam();
    c.play(*rig.audio);
    // One frame lets the requested sound turn up among the voices before they are read.
    gw.world.Step(1);
    const auto voices = EffectVoices();
    // The silent case has to be settled first: an empty prefix matches every name, so the
    // comparison below could not fail.
    if (std::string(c.clip).empty()) {
        EXPECT_TRUE(voices.empty());
        return;
    }
    ASSERT_EQ(voices.size(), 1u);
    // A rfind that may only start at 0 is a test for a prefix: "audioClip_Die_1" searched for
    // "audioClip_Die_" gives 0, and a name that starts otherwise gives npos. That way whichever
    // clip an array picks is accepted.
    EXPECT_EQ(voices[0].clip->name().rfind(c.clip, 0), 0u) << voices[0].clip->name();
    EXPECT_FLOAT_EQ(voices[0].volume, c.volume);
}

// Each case's name becomes part of the test's name, so it must be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, GameSound,
    ::testing::Values(
        SoundCase{"unlock", [](AudioManager& a) { a.Play_Door_UnLock(); }, "audioClip_Unlock", 1.0f},
        SoundCase{"damage", [](AudioManager& a) { a.Play_GetDamage(); }, "audioClip_GetDamage_", 1.0f},
        SoundCase{"blast", [](AudioManager& a) { a.Play_Blast(); }, "audioclip_blast", 0.5f},
        SoundCase{"healing", [](AudioManager& a) { a.Play_Healing(); }, "audioClip_Healing", 1.0f},
        SoundCase{"speech", [](AudioManager& a) { a.Play_Speech(); }, "audioClip_Speech_", 1.0f},
        SoundCase{"lockedDoor", [](AudioManager& a) { a.Play_Door_TryOpen(); }, "audioClip_ForceLockedDoor",
                  1.0f},
        SoundCase{"metalDoor", [](AudioManager& a) { a.Play_Door_Open("Metal"); }, "audioClip_MetalDoor",
                  1.0f},
        SoundCase{"woodenDoor", [](AudioManager& a) { a.Play_Door_Open("Wooden"); }, "audioClip_WoodenDoor",
                  1.0f},
        SoundCase{"glassDoorIsSilent", [](AudioManager& a) { a.Play_Door_Open("Glass"); }, "", 0.0f},
        SoundCase{"doorClose", [](AudioManager& a) { a.Play_Door_Close(); }, "audioClip_Door_Close", 1.0f},
        SoundCase{"coin", [](AudioManager& a) { a.Play_Coin(); }, "audioClip_CoinUpdate", 1.0f},
        SoundCase{"objectiveDone", [](AudioManager& a) { a.Play_ObjectiveCompleted(); },
                  "audioClip_ObjectiveCompleted", 1.0f},
        SoundCase{"objectiveNew", [](AudioManager& a) { a.Play_ObjectiveNew(); }, "audioClip_ObjectiveNew",
                  1.0f},
        SoundCase{"shield", [](AudioManager& a) { a.Play_ShieldImpact(); }, "audioClip_ShieldImpact_", 1.0f},
        SoundCase{"die", [](AudioManager& a) { a.Play_Die(); }, "audioClip_Die_", 1.0f},
        SoundCase{"grab", [](AudioManager& a) { a.Play_Grab(); }, "audioClip_Grab", 1.0f},
        SoundCase{"weaponOn", [](AudioManager& a) { a.Play_PutOnWeapon(); }, "audioClip_PutOnWeapon", 1.0f},
        SoundCase{"weaponOff", [](AudioManager& a) { a.Play_PutOffWeapon(); }, "audioClip_PutOffWeapon",
                  1.0f},
        SoundCase{"batHit", [](AudioManager& a) { a.Play_BaseballHit(); }, "audioClips_Hit_", 0.2f},
        SoundCase{"footLeft", [](AudioManager& a) { a.PlayFootstepLeft(); }, "footstep_left_", 0.5f},
        SoundCase{"footRight", [](AudioManager& a) { a.PlayFootstepRight(); }, "footstep_right_", 0.5f},
        SoundCase{"jump", [](AudioManager& a) { a.PlayJump(); }, "jump", 1.0f},
        SoundCase{"land", [](AudioManager& a) { a.PlayLand(); }, "Land", 1.0f}),
    [](const ::testing::TestParamInfo<SoundCase>& p) { return std::string(p.param.name); });

class GameAudio : public HudTest {};

// Each call has its own delay of 30 frames. The first sound falls due about frame 30 and the
// second, asked for at frame 8, about frame 38; the checks at frames 30, 34 and 42 see none, one
// and both.
TEST_F(GameAudio, WhooshPlaysHalfASecondLaterOncePerCall) {
    rig.audio->Play_WeaponWhoosh();
    gw.world.Step(8);
    rig.audio->Play_WeaponWhoosh();
    gw.world.Step(22);  // 30 frames: just before the first is due
    EXPECT_TRUE(EffectVoices().empty());
    gw.world.Step(4);
    ASSERT_EQ(EffectVoices().size(), 1u);
    EXPECT_FLOAT_EQ(EffectVoices()[0].volume, 0.2f);
    gw.world.Step(8);
    // The list of played clips is used here instead of the voices, because the first whoosh may
    // have ended by now.
    EXPECT_EQ(rig.audio->recentlyPlayed().size(), 2u);
}

TEST_F(GameAudio, NothingPlaysWithoutTheMusicPlayer) {
    // Destroyed at once and not at the end of the frame, so the very next call already finds no
    // player.
    engine::Object::DestroyImmediate(&MusicManager::Instance->gameObject());
    rig.audio->Play_Coin();
    gw.world.Step(1);
    EXPECT_TRUE(rig.audio->recentlyPlayed().empty());
}

TEST_F(GameAudio, SwimmingLoopsOnceAndStops) {
    // The source is held by reference because the position and loop checks need its own state,
    // which the list of played clips does not give.
    engine::AudioSource& swim = *rig.audio->audioSource_Swimming;
    rig.motor->SetEnabled(false);  // the player on dry land would stop the sound every frame
    rig.hero->SetEnabled(false);
    rig.audio->Play_Swimming();
    gw.world.StepSeconds(0.5);
    // Half a second in. If the second call restarted the clip, the position one frame later would
    // be close to 0 and not beyond this value.
    const float position = swim.time();
    rig.audio->Play_Swimming();  // already playing: not restarted
    gw.world.Step(1);
    EXPECT_TRUE(swim.loop);
    EXPECT_GT(swim.time(), position);
    gw.world.StepSeconds(3.0);  // past the clip's length: it loops
    EXPECT_TRUE(swim.isPlaying());
    rig.audio->Stop_Swimming();
    gw.world.Step(1);
    EXPECT_FALSE(swim.isPlaying());
}

// The music plays at the volume the player chose (a fresh store: 1); entering the scene stores nothing.
TEST_F(GameAudio, GameplayMusicPlaysLoopingAtThePlayersVolume) {
    MusicManager& player = *MusicManager::Instance;
    // Stops the test here when there is no clip, since the next line reads its name.
    ASSERT_TRUE(player.musicSource->clip());
    EXPECT_EQ(player.musicSource->clip()->name(), "GameBG");
    EXPECT_TRUE(player.musicSource->loop);
    EXPECT_TRUE(player.musicSource->isPlaying());
    EXPECT_FLOAT_EQ(player.musicSource->volume(), 1.0f);
    // Together with the source's volume this shows that a store without a saved choice reads as
    // full volume, not as silence.
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("MusicVolume"), 1.0f);
    player.SetMusicVolume(0.4f);  // the settings panel
    rig.audio->Start();           // the next entry keeps it
    // A Start that applied a default would bring the volume back to 1 here.
    EXPECT_FLOAT_EQ(player.musicSource->volume(), 0.4f);
}

// The shipped tables: every game sound is there, and no two clips sound alike.
TEST(SoundTables, EverySoundIsThereAndDistinct) {
    // The root is built from the source directory fixed at compile time, so the test does not
    // depend on where it is run from.
    engine::Resources::SetRoot(std::string(RUZO_SOURCE_DIR) + "/assets/resources");
    engine::AudioClipLibrary library;
    // Both tables go into one library, so the comparison below also catches a menu clip that
    // equals a gameplay clip.
    for (const char* table : {"sounds/GameplaySounds", "sounds/MenuSounds"}) {
        auto text = engine::Resources::LoadText(table);
        // An ASSERT, because the next line dereferences the text.
        ASSERT_TRUE(text) << table;
        EXPECT_GT(library.Load(*text, table), 0) << table;
    }
    // Names the game asks for in code. For the numbered families only the first clip is looked up,
    // which is enough to show that the family is there.
    for (const char* name :
         {"footstep_left_1", "footstep_right_1", "jump", "Land", "swimming", "audioClips_Whoosh_1",
          "audioClip_CoinUpdate", "audioClips_Hit_1", "audioClip_Die_1", "audioClip_WoodenDoor",
          "audioClip_MetalDoor", "audioClip_Grab", "audioClip_Healing", "audioClip_PutOnWeapon",
          "audioClip_PutOffWeapon", "MenuBG", "GameBG"})
        EXPECT_TRUE(library.Find(name)) << name;
    // Holds the samples of the clips seen so far. Inserting fails when an equal vector is already
    // there, so two names for the same sound are reported. Equality is exact: a single differing
    // sample makes two clips distinct.
    std::set<std::vector<float>> seen;
    for (const std::string& name : library.Names()) {
        const auto clip = library.Find(name);
        EXPECT_TRUE(seen.insert(clip->data()).second) << name << " sounds like another clip";
    }
}

}  // namespace
}  // namespace ruzo::test
