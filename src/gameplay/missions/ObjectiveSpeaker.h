#pragma once
// ObjectiveSpeaker: binds a speaking character of the objective chain to the player's interact control. On
// a character object with a trigger volume (its reach); the character's object name is the speaker's name
// in the chain. While the player is in reach and the current objective has lines left for this speaker, the
// HUD prompts "PRESS <interact> TO TALK" (the interact button under the mobile scheme), and each interact
// (the interact action released under keyboard and mouse, the on-screen USE button under the mobile scheme)
// says the next line: ObjectiveManager::Speak(name), then the character's Speak checker, if it has one.
// Main thread only.

#include "engine/core/Component.h"

namespace engine {
class Collider;
}

namespace MetroSandbox {

class ObjectiveSpeaker : public engine::Component {
public:
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Says the next line (what an interact in reach does).
    void Talk();
    // Whether the current objective has a line left for this speaker.
    bool HasLines() const;
    bool inReach() const { return inReach_; }

private:
    void SetPrompt(bool shown);

    bool inReach_ = false;
    bool prompting_ = false;
    int buttonListener_ = -1;
};

}  // namespace MetroSandbox
