/*
 * Connects the playback of a controller to a game object: Update or FixedUpdate passes a time step
 * to Step, which advances the playback, poses the registered skeletons and then sends the events
 * that were passed. Parameter calls go to the playback, and their result codes run through Report,
 * which turns failures into log lines. The playback object owns the link to the controller, so a
 * swap replaces it as a whole. Event handlers can call back into this object, so delivery works on
 * its own copies and rechecks the state between events.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/Skeleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"

namespace engine {

using Result = AnimatorPlayback::ParameterResult;

Animator::Animator(std::shared_ptr<const AnimatorController> controller) : playback_(std::move(controller)) {}

// Skeletons and the avatar stay registered across a swap. Clearing the reported ids lets a
// parameter that the new controller also lacks be logged again.
void Animator::SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller) {
    playback_ = AnimatorPlayback(std::move(controller));
    warned_.clear();
}

namespace {

// Goes depth first and tests each child before its descendants, so a match deep under the first
// child wins over a second child of that name. The root itself is not tested, which is why
// GetBoneTransform compares its own object's name first.
Transform* FindDeep(Transform& root, const std::string& name) {
    for (std::size_t i = 0; i < root.childCount(); ++i) {
        Transform* child = root.GetChild(i);
        if (!child) continue;
        if (child->gameObject().name == name) return child;
        if (Transform* found = FindDeep(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
    for (const Ref<Skeleton>& s : skeletons_)
        if (Skeleton* skeleton = s.get())
            if (Transform* t = skeleton->GetBone(bone)) return t;
    if (!avatar_ || !avatar_->isHuman()) return nullptr;
    const std::string& boneName = avatar_->BoneName(bone);
    if (boneName.empty()) return nullptr;
    if (gameObject().name == boneName) return &transform();
    return FindDeep(transform(), boneName);
}

void Animator::Report(Result result, int id, std::string_view param, const char* type) const {
    // The Ok test must come first, or a successful call would use up the single warning of its id.
    // The set is keyed by id alone, so a later failure of another kind on the same id stays
    // silent.
    if (result == Result::Ok || !warned_.insert(id).second) return;
    const std::string label = param.empty() ? "#" + std::to_string(id) : "'" + std::string(param) + "'";
    const std::string where = " (animator on '" + gameObject().name + "')";
    switch (result) {
        case Result::NoController:
            Debug::LogWarning("Animator has no controller; parameter " + label + " ignored" + where);
            break;
        case Result::Unknown:
            Debug::LogWarning("Animator: parameter " + label + " does not exist" + where);
            break;
        case Result::WrongType:
            Debug::LogWarning("Animator: parameter " + label + " is not a " + type + where);
            break;
        case Result::Ok:
            break;
    }
}

void Animator::SetFloat(int id, float value, std::string_view param) {
    Report(playback_.SetFloat(id, value), id, param, "float");
}
void Animator::SetInteger(int id, int value, std::string_view param) {
    Report(playback_.SetInteger(id, value), id, param, "int");
}
void Animator::SetBool(int id, bool value, std::string_view param) {
    Report(playback_.SetBool(id, value), id, param, "bool");
}
void Animator::SetTrigger(int id, std::string_view param) {
    Report(playback_.SetTrigger(id), id, param, "trigger");
}
void Animator::ResetTrigger(int id, std::string_view param) {
    Report(playback_.ResetTrigger(id), id, param, "trigger");
}

float Animator::GetFloat(int id, std::string_view param) const {
    float v = 0.0f;
    Report(playback_.GetFloat(id, v), id, param, "float");
    return v;
}

int Animator::GetInteger(int id, std::string_view param) const {
    int v = 0;
    Report(playback_.GetInteger(id, v), id, param, "int");
    return v;
}

bool Animator::GetBool(int id, std::string_view param) const {
    bool v = false;
    Report(playback_.GetBool(id, v), id, param, "bool");
    return v;
}

int Animator::parameterCount() const {
    const auto& c = playback_.controller();
    return c ? static_cast<int>(c->parameters().size()) : 0;
}

std::string Animator::GetLayerName(int layer) const {
    const auto& c = playback_.controller();
    // The vector is indexed unchecked below, so a bad index has to leave here with an empty name.
    if (!c || layer < 0 || layer >= layerCount()) return {};
    return c->layers()[layer].name;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    const auto& c = playback_.controller();
    return c ? c->FindLayer(layerName) : -1;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (!playback_.SetLayerWeight(layer, weight))
        Debug::LogWarning("Animator: layer " + std::to_string(layer) + " does not exist (animator on '" +
                          gameObject().name + "')");
}

float Animator::GetLayerWeight(int layer) const {
    return playback_.GetLayerWeight(layer);
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!playback_.Play(StringToHash(stateName), layer, normalizedTime))
        Debug::LogWarning("Animator.Play: state '" + std::string(stateName) +
                          "' could not be found on layer " + std::to_string(layer) + " (animator on '" +
                          gameObject().name + "')");
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    if (!playback_.Play(stateHash, layer, normalizedTime))
        Debug::LogWarning("Animator.Play: state #" + std::to_string(stateHash) +
                          " could not be found on layer " + std::to_string(layer) + " (animator on '" +
                          gameObject().name + "')");
}

void Animator::CrossFade(std::string_view stateName, float duration, int layer, float normalizedTime) {
    if (!playback_.CrossFade(StringToHash(stateName), duration, layer, normalizedTime))
        Debug::LogWarning("Animator.CrossFade: state '" + std::string(stateName) +
                          "' could not be found (animator on '" + gameObject().name + "')");
}

bool Animator::HasState(int layer, int stateHash) const {
    const auto& c = playback_.controller();
    // A layer of -1 does not mean a search here, unlike in Play: it fails the range test and gives
    // false.
    return c && layer >= 0 && layer < layerCount() && c->layers()[layer].FindState(stateHash) >= 0;
}

void Animator::Step(float deltaTime) {
    if (!playback_.controller()) return;
    fired_.clear();
    // Speed scales the step before playback sees it: 0.02 s at speed 2 advances by 0.04 s.
    playback_.Step(deltaTime * speed, fired_);
    // Posing comes before delivery, so a handler that reads a bone sees the pose of this step.
    PoseSkeletons();
    // Events are collected even while fireEvents is false, and the next step's clear drops them,
    // so switching it on later does not replay old ones.
    if (fireEvents && !fired_.empty()) Deliver(fired_);
}

void Animator::Deliver(const std::vector<AnimatorFiredEvent>& events) {
    // The events point into the controller: hold it while handlers run, even if one swaps it.
    const std::shared_ptr<const AnimatorController> keep = playback_.controller();
    // A handler may call Step, which clears and refills the vector that `events` refers to, so the
    // loop walks a copy.
    const std::vector<AnimatorFiredEvent> batch = events;
    for (const auto& f : batch) {
        // Tested before each event: once a handler disables this animator or swaps the controller,
        // the rest of the batch is dropped.
        if (!isActiveAndEnabled() || playback_.controller() != keep) return;
        const AnimationEvent& e = *f.event;
        if (e.argument == AnimationEventArgument::None)
            gameObject().SendMessage(e.functionName, SendMessageOptions::DontRequireReceiver);
        else
            gameObject().SendMessage(e.functionName, e.Argument(), SendMessageOptions::DontRequireReceiver);
    }
}

void Animator::OnEnable() {
    // The flag starts false, so values set before the first enabling survive it.
    if (resetOnEnable_) {
        playback_.Reset();
        resetOnEnable_ = false;
    }
    // Skeletons enabled before this animator was (a body built in the same batch) join now.
    for (Skeleton* skeleton : GetComponentsInChildren<Skeleton>())
        if (skeleton->isActiveAndEnabled()) skeleton->Attach();
}

void Animator::OnDisable() {
    // The option is read at the moment of disabling. The reset itself waits for the next enabling,
    // so parameters set while the animator is off are lost then.
    if (!keepAnimatorStateOnDisable) resetOnEnable_ = true;
}

void Animator::Update() {
    // FixedUpdate tests the opposite case, so one mode never steps from both callbacks.
    if (updateMode == AnimatorUpdateMode::AnimatePhysics) return;
    Step(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
}

void Animator::FixedUpdate() {
    if (updateMode == AnimatorUpdateMode::AnimatePhysics) Step(Time::fixedDeltaTime);
}

}  // namespace engine
