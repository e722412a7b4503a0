#pragma once
// The playback state of one clip inside a legacy Animation component.

#include <memory>
#include <string>

#include "engine/animation/AnimationClip.h"

namespace engine {

struct AnimationState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float time = 0.0f;  // seconds since the clip started (not wrapped)
    float speed = 1.0f;
    bool enabled = false;                   // playing
    WrapMode wrapMode = WrapMode::Default;  // Default: the component's, else the clip's

    float length() const { return clip ? clip->length : 0.0f; }
    float normalizedTime() const { return length() > 0.0f ? time / length() : 0.0f; }
};

}  // namespace engine
