#pragma once
// WeaponStatus: what the HUD shows about the player's weapon, read in one call: the weapon selected, whether
// it is drawn, and for a pistol the rounds in its magazine, the magazine size, the spare rounds in the
// inventory (weapon name + "AmmoAmount"), their sum, and whether it is reloading. Main thread only.

#include "gameplay/player/WeaponType.h"

namespace MetroSandbox {

class FireScript;
class HeroController;

struct WeaponStatus {
    WeaponType weapon = WeaponType::None;
    bool drawn = false;
    bool pistol = false;
    int magazine = 0;
    int capacity = 0;
    int spare = 0;
    int total = 0;  // magazine + spare
    bool reloading = false;

    // The status of the scene's player (all defaults without one).
    static WeaponStatus Current();
    static WeaponStatus Of(HeroController& hero);
    // The firing component of the pistol selected for the hand, or nullptr (not a pistol, or no model).
    static FireScript* HeldPistol(HeroController& hero);
};

}  // namespace MetroSandbox
