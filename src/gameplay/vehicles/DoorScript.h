#pragma once
// DoorScript: a door (tag "Door"). TryToOpen() is ignored within 1 second of the previous call; a locked
// door without its key (KeyID_ToOpen among the player's keys) plays "TryToOpen_" + doorType and warns
// "LOCKED!"; with the key it unlocks at once and opens 0.5 s later; an unlocked door toggles between open
// ("Open_Door_" + doorType, the door sound of doorMaterial) and closed ("Close_Door_" + doorType). The clips
// play on the object's legacy Animation, when it has one. Main thread only.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Animation;
}

namespace MetroSandbox {

class DoorScript : public engine::Component {
public:
    bool isLocked = false;
    bool isOpened = false;
    int KeyID_ToOpen = 0;
    engine::Ref<engine::Animation> anim;
    std::string doorType;
    std::string doorMaterial;
    float LastTimeTry = 0.0f;

    void Start() override;
    void TryToOpen();

private:
    engine::Routine OpenTheDoor();
    void PlayClip(const std::string& clip);
};

}  // namespace MetroSandbox
