#pragma once
// MenuOffer: one offer of the menu's popup panel (RandomPopup), granted for a rewarded video: cash, or a
// character unlocked for free. `key` is the offer's preference key, the one RandomPopup reads: it becomes
// non-zero once the offer is taken, so it is not made again (a character offer uses that character's
// "CharacterUnlocked_" key, which the unlock sets). Declining or a video that fails grants nothing; after a
// grant, or a decline, the menu goes on to its next panel. Main thread only.

#include <string>

#include "engine/core/Component.h"

class MenuOffer : public engine::Component {
public:
    enum class Reward { Cash, Character };

    std::string key;
    Reward reward = Reward::Cash;
    int amount = 0;     // cash
    int character = 0;  // list position in the menu's showcase

    // Asks for the video (placement Menu, sub-placement "Offer_" + key); grants once it completes.
    void Take();
    void Decline();

    bool taken() const { return taken_; }

private:
    void Grant();
    bool asked_ = false;
    bool taken_ = false;
};
