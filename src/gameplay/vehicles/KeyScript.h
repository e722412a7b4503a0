#pragma once
// KeyScript: a key lying in the world (tag "Item"). GrabIt() records Key_ID with the player (saved), plays
// the grab sound, hides the HUD's interact button, clears the player's interaction and hides the key at
// once; a key that is not a level item is then destroyed 1 second later. A key is taken once: further calls
// (the objective checker's trigger and the interact key in the same moment, say) do nothing, and the
// hidden key cannot be touched again. Doors test the recorded ids. Main thread only.

#include <string>

#include "engine/core/Component.h"

namespace MetroSandbox {

class KeyScript : public engine::Component {
public:
    bool isLevelitem = false;
    int Key_ID = 0;
    std::string Name;

    void GrabIt();

    bool taken() const { return taken_; }

private:
    bool taken_ = false;
};

}  // namespace MetroSandbox
