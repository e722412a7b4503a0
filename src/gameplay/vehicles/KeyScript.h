#pragma once
// KeyScript: a key lying in the world (tag "Item"). GrabIt() records Key_ID with the player (saved), plays
// the grab sound, hides the HUD's interact button, clears the player's interaction and then hides the key
// (isLevelitem) or destroys it 1 second later. Doors test the recorded ids. Main thread only.

#include <string>

#include "engine/core/Component.h"

namespace MetroSandbox {

class KeyScript : public engine::Component {
public:
    bool isLevelitem = false;
    int Key_ID = 0;
    std::string Name;

    void GrabIt();
};

}  // namespace MetroSandbox
