#pragma once
// The legacy animation player: named clips, one playing at a time, each posing the object's transforms
// through its curves and firing its events by name (GameObject::SendMessage, no receiver required).
//
// It steps in its own Update by the scaled frame time. Play(name) stops the other clips and starts the named
// one from its beginning, unless it is already playing (then it carries on). A clip ends by its wrap mode:
// Once poses the last frame and stops; Loop and PingPong repeat; ClampForever holds the last frame and keeps
// playing. An unknown name is logged and plays nothing. With playAutomatically the default clip plays when
// the component starts and whenever it is enabled again. Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationState.h"
#include "engine/core/Component.h"

namespace engine {

class Animation : public Component {
public:
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Default;  // for states that do not set their own; Default = the clip's

    const std::shared_ptr<const AnimationClip>& clip() const { return clip_; }
    // The default clip; it is added under its own name when not yet known.
    void SetClip(std::shared_ptr<const AnimationClip> clip);
    void AddClip(std::shared_ptr<const AnimationClip> clip, std::string clipName);
    void AddClip(std::shared_ptr<const AnimationClip> clip) {
        AddClip(clip, clip ? clip->name : std::string());
    }
    void RemoveClip(std::string_view clipName);
    int GetClipCount() const { return static_cast<int>(states_.size()); }

    bool Play();
    bool Play(std::string_view clipName);
    // Like Play; the model has no blending, so the fade length only documents intent.
    bool CrossFade(std::string_view clipName, float fadeLength = 0.3f);
    void Stop();
    void Stop(std::string_view clipName);
    bool IsPlaying(std::string_view clipName) const;
    bool isPlaying() const;
    // The named state, or nullptr.
    AnimationState* GetState(std::string_view clipName);
    const AnimationState* GetState(std::string_view clipName) const;
    // Poses the object as the playing clips have it now.
    void Sample();

    // Advances by `deltaTime` seconds now; what Update does each frame.
    void Step(float deltaTime);

    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    WrapMode EffectiveWrap(const AnimationState& s) const;
    float SampleTime(const AnimationState& s) const;

    std::shared_ptr<const AnimationClip> clip_;
    std::vector<AnimationState> states_;
};

}  // namespace engine
