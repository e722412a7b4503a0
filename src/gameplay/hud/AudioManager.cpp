/*
 * Holds the gameplay scene's clips, hands them to the process-wide MusicManager and keeps a short
 * log of what was played. AssignClips fills the clip fields from a library, and the Play_ methods
 * then pass a field and a volume to PlaySFX, array fields going through PlayRandom first. Start
 * hands GameBG over as looping music, so the fields have to be filled before it runs. The swimming
 * loop stands apart: it drives its own source, takes no part in PlaySFX and leaves no trace in the
 * log.
 */
#include "gameplay/hud/AudioManager.h"

#include <algorithm>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Slider.h"
#include "frontend/MusicManager.h"
#include "gameplay/hud/GameCanvas_Controller.h"

namespace MetroSandbox {

// The last AudioManager to wake takes this slot over from an earlier one.
engine::Ref<AudioManager> AudioManager::instance;

namespace {
// Upper limit of the played_ log: the 65th sound pushes out the oldest name.
constexpr std::size_t kPlayedKept = 64;
}  // namespace

void AudioManager::Awake() {
    instance = this;
}

// A field whose clip the library lacks keeps what it held, so a partial library wipes nothing. The
// result counts fields and not clips: an array that receives five clips adds one, and a complete
// library gives 19 + 8 = 27.
int AudioManager::AssignClips(const engine::AudioClipLibrary& library) {
    int assigned = 0;
    // Pairs each library name with the address of its field. A new single-clip field needs a row
    // here, or this method leaves it empty.
    const std::pair<const char*, Clip*> singles[] = {
        {"GameBG", &GameBG},
        {"ButtonClickSFX", &ButtonClickSFX},
        {"audioClip_CoinUpdate", &audioClip_CoinUpdate},
        {"audioClip_ObjectiveCompleted", &audioClip_ObjectiveCompleted},
        {"FailedSFX", &FailedSFX},
        {"audioClip_ObjectiveNew", &audioClip_ObjectiveNew},
        {"audioClip_WoodenDoor", &audioClip_WoodenDoor},
        {"audioClip_MetalDoor", &audioClip_MetalDoor},
        {"audioClip_Door_Close", &audioClip_Door_Close},
        {"audioClip_Grab", &audioClip_Grab},
        {"audioClip_PutOnWeapon", &audioClip_PutOnWeapon},
        {"audioClip_PutOffWeapon", &audioClip_PutOffWeapon},
        {"audioClip_Unlock", &audioClip_Unlock},
        {"audioclip_blast", &audioclip_blast},
        {"audioClip_ForceLockedDoor", &audioClip_ForceLockedDoor},
        {"audioClip_Healing", &audioClip_Healing},
        {"jump", &jump},
        {"Land", &Land},
        {"roarsfx", &roarsfx},
    };
    for (const auto& [clipName, field] : singles) {
        if (Clip clip = library.Find(clipName)) {
            *field = std::move(clip);
            ++assigned;
        }
    }
    // The prefixes are std::string, not char pointers, because the match below needs their length.
    const std::pair<std::string, std::vector<Clip>*> arrays[] = {
        {"audioClips_Hit", &audioClips_Hit},
        {"audioClips_Whoosh", &audioClips_Whoosh},
        {"audioClip_ShieldImpact", &audioClip_ShieldImpact},
        {"audioClip_Die", &audioClip_Die},
        {"audioClip_GetDamage", &audioClip_GetDamage},
        {"audioClip_Speech", &audioClip_Speech},
        {"footstep_left", &footstep_left},
        {"footstep_right", &footstep_right},
    };
    const std::vector<std::string> names = library.Names();  // sorted
    for (const auto& [prefix, field] : arrays) {
        std::vector<Clip> found;
        // The name must go on for at least one character after the underscore: "audioClip_Die_1"
        // matches, "audioClip_Die" and "audioClip_Die_" do not. The length test comes first, which
        // keeps the index n[prefix.size()] in range.
        for (const std::string& n : names)
            if (n.size() > prefix.size() + 1 && n.compare(0, prefix.size(), prefix) == 0 &&
                n[prefix.size()] == '_')
                found.push_back(library.Find(n));
        if (!found.empty()) {
            *field = std::move(found);
            ++assigned;
        }
    }
    return assigned;
}

// Without a music manager there is neither music nor a volume to show, so the slider is left alone
// too.
void AudioManager::Start() {
    MusicManager* player = MusicManager::Instance.get();
    if (!player) return;
    player->PlayMusic(GameBG, true);
    // The music plays at the volume the player chose; entering the scene stores no level of its own.
    player->ApplyStoredVolumes();
    // The slider is set silently. A notification would run the HUD's listener,
    // SetMusicVolumePause, which writes "MusicVolume" back to the store.
    GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    if (hud && hud->MusicSlider)
        hud->MusicSlider->SetValueWithoutNotify(engine::PlayerPrefs::GetFloat("MusicVolume", 1.0f));
}

// The one-shot sounds of this class all end here. A name is logged only once the clip has gone to
// the player, so a missing clip or source leaves no entry.
void AudioManager::PlaySFX(const Clip& clip, float volume) {
    MusicManager* player = MusicManager::Instance.get();
    if (!clip || !player || !player->sfxSource) return;
    player->PlaySFX(clip, volume);
    // Room is made before the append, so the log does not grow past its limit.
    if (played_.size() >= kPlayedKept) played_.erase(played_.begin());
    played_.push_back(clip->name());
}

// The empty check has to come first, as the upper bound would otherwise be -1. With three clips
// the call is Range(0, 2), with one it is Range(0, 0).
void AudioManager::PlayRandom(const std::vector<Clip>& clips, float volume) {
    if (clips.empty()) return;
    const int i = engine::Random::Range(0, static_cast<int>(clips.size()) - 1);
    PlaySFX(clips[static_cast<std::size_t>(i)], volume);
}

void AudioManager::Play_Door_UnLock() {
    PlaySFX(audioClip_Unlock, 1.0f);
}
void AudioManager::Play_GetDamage() {
    PlayRandom(audioClip_GetDamage, 1.0f);
}
void AudioManager::Play_Blast() {
    PlaySFX(audioclip_blast, 0.5f);
}
void AudioManager::Play_Healing() {
    PlaySFX(audioClip_Healing, 1.0f);
}
void AudioManager::Play_Speech() {
    PlayRandom(audioClip_Speech, 1.0f);
}
void AudioManager::Play_Door_TryOpen() {
    PlaySFX(audioClip_ForceLockedDoor, 1.0f);
}
// The comparison is exact and case-sensitive: "metal" is not "Metal" and stays silent.
void AudioManager::Play_Door_Open(std::string_view material) {
    if (material == "Metal")
        PlaySFX(audioClip_MetalDoor, 1.0f);
    else if (material == "Wooden")
        PlaySFX(audioClip_WoodenDoor, 1.0f);
}
void AudioManager::Play_Door_Close() {
    PlaySFX(audioClip_Door_Close, 1.0f);
}
// Shares audioClip_Unlock with Play_Door_UnLock, so a new clip in that field changes both sounds.
void AudioManager::Play_Unlocking() {
    PlaySFX(audioClip_Unlock, 1.0f);
}
void AudioManager::Play_Coin() {
    PlaySFX(audioClip_CoinUpdate, 1.0f);
}
void AudioManager::Play_ObjectiveCompleted() {
    PlaySFX(audioClip_ObjectiveCompleted, 1.0f);
}
void AudioManager::Play_ObjectiveNew() {
    PlaySFX(audioClip_ObjectiveNew, 1.0f);
}
void AudioManager::Play_ShieldImpact() {
    PlayRandom(audioClip_ShieldImpact, 1.0f);
}
void AudioManager::Play_Die() {
    PlayRandom(audioClip_Die, 1.0f);
}
void AudioManager::Play_Grab() {
    PlaySFX(audioClip_Grab, 1.0f);
}
void AudioManager::Play_PutOnWeapon() {
    PlaySFX(audioClip_PutOnWeapon, 1.0f);
}
void AudioManager::Play_PutOffWeapon() {
    PlaySFX(audioClip_PutOffWeapon, 1.0f);
}
void AudioManager::Play_BaseballHit() {
    PlayRandom(audioClips_Hit, 0.2f);
}
void AudioManager::PlayFootstepLeft() {
    PlayRandom(footstep_left, 0.5f);
}
void AudioManager::PlayFootstepRight() {
    PlayRandom(footstep_right, 0.5f);
}
void AudioManager::PlayJump() {
    PlaySFX(jump, 1.0f);
}
void AudioManager::PlayLand() {
    PlaySFX(Land, 1.0f);
}

// On an inactive object no routine is started: the whoosh is dropped, not postponed.
void AudioManager::Play_WeaponWhoosh() {
    if (gameObject().activeInHierarchy()) StartCoroutine(Play_WeaponWhooshAsync());
}

// The entry is picked after the wait, from the array as it is at that moment.
engine::Routine AudioManager::Play_WeaponWhooshAsync() {
    co_await engine::WaitForSeconds(0.5f);
    PlayRandom(audioClips_Whoosh, 0.2f);
}

// May be called repeatedly while swimming: the isPlaying check returns before Play, so a running
// loop is not started afresh.
void AudioManager::Play_Swimming() {
    if (!audioSource_Swimming || audioSource_Swimming->isPlaying()) return;
    audioSource_Swimming->loop = true;
    audioSource_Swimming->Play();
}

void AudioManager::Stop_Swimming() {
    if (audioSource_Swimming && audioSource_Swimming->isPlaying()) audioSource_Swimming->Stop();
}

}  // namespace MetroSandbox
