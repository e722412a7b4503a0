#pragma once
// NpcAnimationCulling: switches a person's animator off while it is farther than `distance` from the camera
// that draws the scene (Camera::main, else the player), and on again when it comes nearer; the animator keeps
// its state meanwhile, so a body stays down and a walk goes on where it was. Posing a skeleton is most of
// what a person costs that nobody can see at that distance (a frozen pose there is a few pixels tall). The
// check runs every kCheckPeriod seconds, started at a random phase so that a crowd spreads its checks.
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

namespace MetroSandbox {

class NpcAnimationCulling : public engine::Component {
public:
    static constexpr float kCheckPeriod = 0.5f;  // seconds

    engine::Ref<engine::Animator> anim;  // the object's animator when not set
    float distance = 150.0f;             // metres

    void Start() override;
    void Update() override;

    bool culled() const { return culled_; }

private:
    float nextCheck_ = 0.0f;
    bool culled_ = false;
};

}  // namespace MetroSandbox
