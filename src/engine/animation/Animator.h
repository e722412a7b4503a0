#pragma once
// Drives an object's animation state machines from a controller asset (AnimatorController) and delivers
// animation events to the object's components.
//
// When it runs: the animator steps once per frame in its own Update (the Update phase), by the scaled frame
// time times `speed` (UnscaledTime: the unscaled frame time; AnimatePhysics: in FixedUpdate by the fixed
// step instead). Parameters set by other components in the Update phase therefore take effect in this
// frame's step or the next one (the order of components inside a phase is not relied on); anything set
// before the Update phase (fixed steps, input, Start) is seen in the same frame. Events fire synchronously
// inside that step, in playback order: each is sent with GameObject::SendMessage (no receiver required) by
// its function name, with its argument when it has one, so handlers run during the Update phase. A disabled
// animator, or one on an inactive object, does not step; while `fireEvents` is false events are skipped.
// Layers other than the first deliver no events while their weight is 0.
//
// Skeletons: after each step the animator poses the skeletons registered with it (Skeleton.h) from the
// motions its layers play (AnimatorPlayback::SampleLayer), each clip looked up in the skeleton's clip
// library by the state's motion name. The first layer sets the whole pose (a state without a clip holds the
// rest pose); each further layer, by its weight, overrides the bones its clips key (an aiming layer moves
// the arms and leaves the legs walking). A disabled animator leaves its skeletons as they are.
//
// Parameters are addressed by name or by StringToHash(param). Using a parameter the controller does not
// have, or with the wrong type, changes nothing and logs one warning per name. Swapping the controller
// starts afresh: parameters at their defaults, every layer in its default state. Switching the animator
// off resets it the same way when it is switched on again, unless keepAnimatorStateOnDisable.
// Main thread only.

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorPlayback.h"
#include "engine/animation/Avatar.h"
#include "engine/animation/SkeletonPose.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Skeleton;
class Transform;

enum class AnimatorUpdateMode { Normal, AnimatePhysics, UnscaledTime };

class Animator : public Component {
public:
    static constexpr float kKeepTime = std::numeric_limits<float>::quiet_NaN();

    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool fireEvents = true;
    bool keepAnimatorStateOnDisable = false;
    bool applyRootMotion = false;

    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    static int StringToHash(std::string_view param) { return AnimatorStringToHash(param); }

    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const {
        return playback_.controller();
    }
    void SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const Avatar>& avatar() const { return avatar_; }
    void SetAvatar(std::shared_ptr<const Avatar> avatar) { avatar_ = std::move(avatar); }
    // True with a humanoid avatar or a humanoid skeleton registered.
    bool isHuman() const;
    // The transform playing a humanoid bone: the bone of that kind of a registered skeleton, else the one
    // the avatar maps (searched among the object's descendants by name); nullptr when there is none.
    Transform* GetBoneTransform(HumanBodyBones bone) const;
    // The skeletons this animator poses (enabled ones under its object).
    int skeletonCount() const { return static_cast<int>(skeletons_.size()); }

    void SetFloat(std::string_view param, float value) { SetFloat(StringToHash(param), value, param); }
    void SetFloat(int id, float value) { SetFloat(id, value, {}); }
    void SetInteger(std::string_view param, int value) { SetInteger(StringToHash(param), value, param); }
    void SetInteger(int id, int value) { SetInteger(id, value, {}); }
    void SetBool(std::string_view param, bool value) { SetBool(StringToHash(param), value, param); }
    void SetBool(int id, bool value) { SetBool(id, value, {}); }
    void SetTrigger(std::string_view param) { SetTrigger(StringToHash(param), param); }
    void SetTrigger(int id) { SetTrigger(id, {}); }
    void ResetTrigger(std::string_view param) { ResetTrigger(StringToHash(param), param); }
    void ResetTrigger(int id) { ResetTrigger(id, {}); }
    // Unknown parameters read as 0 / false.
    float GetFloat(std::string_view param) const { return GetFloat(StringToHash(param), param); }
    float GetFloat(int id) const { return GetFloat(id, {}); }
    int GetInteger(std::string_view param) const { return GetInteger(StringToHash(param), param); }
    int GetInteger(int id) const { return GetInteger(id, {}); }
    bool GetBool(std::string_view param) const { return GetBool(StringToHash(param), param); }
    bool GetBool(int id) const { return GetBool(id, {}); }
    int parameterCount() const;

    int layerCount() const { return playback_.layerCount(); }
    std::string GetLayerName(int layer) const;
    int GetLayerIndex(std::string_view layerName) const;
    // Layer 0 always weighs 1; others 0..1. An index out of range is logged and ignored (reads 0).
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;

    // Jumps to a state now. layer -1: the first layer holding it. normalizedTime kKeepTime: keep the time
    // when the state is already playing, else start it at 0. An unknown state is logged and changes nothing.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    void Play(int stateHash, int layer = -1, float normalizedTime = kKeepTime);
    // Cross-fades to a state over `duration` seconds.
    void CrossFade(std::string_view stateName, float duration, int layer = -1,
                   float normalizedTime = kKeepTime);
    bool HasState(int layer, int stateHash) const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const {
        return playback_.GetCurrentStateInfo(layer);
    }
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const { return playback_.GetNextStateInfo(layer); }
    bool IsInTransition(int layer) const { return playback_.IsInTransition(layer); }

    // Steps by `deltaTime` seconds now (times `speed`) and delivers the events; what Update does each frame.
    void Step(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void SetFloat(int id, float value, std::string_view param);
    void SetInteger(int id, int value, std::string_view param);
    void SetBool(int id, bool value, std::string_view param);
    void SetTrigger(int id, std::string_view param);
    void ResetTrigger(int id, std::string_view param);
    float GetFloat(int id, std::string_view param) const;
    int GetInteger(int id, std::string_view param) const;
    bool GetBool(int id, std::string_view param) const;
    void Report(AnimatorPlayback::ParameterResult result, int id, std::string_view param,
                const char* type) const;
    void Deliver(const std::vector<AnimatorFiredEvent>& events);
    // Posing skeletons (AnimatorPose.cpp).
    friend class Skeleton;
    void AddSkeleton(Skeleton* skeleton);
    void RemoveSkeleton(Skeleton* skeleton);
    void PoseSkeletons();
    void PoseSkeleton(Skeleton& skeleton);
    std::vector<Ref<Skeleton>> skeletons_;
    SkeletonPose pose_;  // scratch, reused from frame to frame

    AnimatorPlayback playback_;
    std::shared_ptr<const Avatar> avatar_;
    bool resetOnEnable_ = false;
    mutable std::set<int> warned_;
    std::vector<AnimatorFiredEvent> fired_;
};

}  // namespace engine
