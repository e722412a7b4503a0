#pragma once
// AudioManager: the gameplay scene's sound clips and the operations that play each named game sound.
// One per gameplay scene, published as `instance` on creation.
//
// Each operation plays one clip as a one-shot through the process-wide player (MusicManager::Instance) at the
// volume it names (arrays: one entry picked uniformly per play); nothing plays while that player is missing.
// When it starts it plays GameBG as looping music (kept playing when it already is) at the music volume the
// player chose ("MusicVolume"; nothing is stored on entry). The looping swimming sound has its own source.
// Clips are scene data, taken from the scene's sound table by AssignClips; a missing clip plays nothing.
// `audioSource` is the scene's own source, kept for scene data. Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioClip;
class AudioClipLibrary;
class AudioSource;
}  // namespace engine

namespace MetroSandbox {

class AudioManager : public engine::Component {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    static engine::Ref<AudioManager> instance;

    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::AudioSource> audioSource_Swimming;
    Clip GameBG, ButtonClickSFX, audioClip_CoinUpdate, audioClip_ObjectiveCompleted, FailedSFX,
        audioClip_ObjectiveNew, audioClip_WoodenDoor, audioClip_MetalDoor, audioClip_Door_Close,
        audioClip_Grab, audioClip_PutOnWeapon, audioClip_PutOffWeapon, audioClip_Unlock, audioclip_blast,
        audioClip_ForceLockedDoor, audioClip_Healing, jump, Land, roarsfx;
    std::vector<Clip> audioClips_Hit, audioClips_Whoosh, audioClip_ShieldImpact, audioClip_Die,
        audioClip_GetDamage, audioClip_Speech, footstep_left, footstep_right;

    void Awake() override;
    void Start() override;

    // Takes every clip field from `library`: a single clip under the field's own name, an array field every
    // clip named after the field followed by "_" and a suffix (sorted by name). Returns how many fields got
    // a clip.
    int AssignClips(const engine::AudioClipLibrary& library);

    void Play_Door_UnLock();
    void Play_GetDamage();
    void Play_Blast();
    void Play_Healing();
    void Play_Speech();
    void Play_Door_TryOpen();
    void Play_Door_Open(std::string_view material);  // "Metal" or "Wooden"; other materials play nothing
    void Play_Door_Close();
    void Play_Unlocking();
    void Play_Coin();
    void Play_ObjectiveCompleted();
    void Play_ObjectiveNew();
    void Play_ShieldImpact();
    void Play_Die();
    void Play_Grab();
    void Play_PutOnWeapon();
    void Play_PutOffWeapon();
    void Play_BaseballHit();
    // Starts Play_WeaponWhooshAsync on this object: the whoosh plays 0.5 s (game time) after the call;
    // overlapping calls each play their own.
    void Play_WeaponWhoosh();
    engine::Routine Play_WeaponWhooshAsync();
    void PlayFootstepLeft();
    void PlayFootstepRight();
    void PlayJump();
    void PlayLand();
    // Loops the swimming source if it is not playing; Stop_Swimming stops it if it is.
    void Play_Swimming();
    void Stop_Swimming();

    // Plays `clip` once at `volume` on the music manager's effect source; nothing without a clip or player.
    void PlaySFX(const Clip& clip, float volume);
    // Clip names played so far, oldest first (at most the last 64): what the headless report and tests read.
    const std::vector<std::string>& recentlyPlayed() const { return played_; }

private:
    void PlayRandom(const std::vector<Clip>& clips, float volume);
    std::vector<std::string> played_;
};

}  // namespace MetroSandbox
