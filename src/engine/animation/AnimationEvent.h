#pragma once
// An animation event: a named function call placed at a moment of a clip or an animator state. When playback
// passes that moment the event is delivered by name to every component of the animated object that registered
// a message handler of that name (GameObject::SendMessage, no receiver required), with its argument if it has
// one.

#include <any>
#include <string>

namespace engine {

enum class AnimationEventArgument { None, Float, Int, String };

struct AnimationEvent {
    // Animator states: normalised time of the state (0 = start, 1 = end of one loop).
    // Legacy clips (AnimationClip): seconds from the clip start.
    float time = 0.0f;
    std::string functionName;
    AnimationEventArgument argument = AnimationEventArgument::None;
    float floatParameter = 0.0f;
    int intParameter = 0;
    std::string stringParameter;

    // The value handed to the receiver: empty for None, else a float, an int or a std::string.
    std::any Argument() const {
        switch (argument) {
            case AnimationEventArgument::Float:
                return floatParameter;
            case AnimationEventArgument::Int:
                return intParameter;
            case AnimationEventArgument::String:
                return stringParameter;
            case AnimationEventArgument::None:
                break;
        }
        return {};
    }
};

}  // namespace engine
