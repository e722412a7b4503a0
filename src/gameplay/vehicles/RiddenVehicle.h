#pragma once
// RiddenVehicle: what the vehicles the player rides while parented to them share (BoatController,
// HelicopterController, AirplaneController).
//
// GetOn() boards (after a completed rewarded video while the vehicle's own flag asks for one) or, when the
// vehicle is already in use, leaves. `isInUse` follows boarding and leaving 0.1 s later (the start-to-use
// routine), so the interact release that boards does not also leave; isLeaving() holds within those 0.1 s
// after a leave, so the interact release that two listeners hear leaves once. `playerGetOutPoint` is where
// the player stands after leaving. A flown vehicle hides the phone-only combat buttons and shows them again
// (SetPhoneCombatButtons). Main thread only.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace MetroSandbox {

class RiddenVehicle : public engine::Component {
public:
    engine::Ref<engine::GameObject> AdIcon;  // shown while boarding needs a video
    bool isInUse = false;                    // the player rides it
    engine::Ref<engine::Transform> playerGetOutPoint;

    void GetOn();
    virtual void Leave() = 0;
    // A leave has begun and `isInUse` has not dropped yet.
    bool isLeaving() const { return switching_.running() && !switchingTo_; }

protected:
    explicit RiddenVehicle(const char* subPlacement) : subPlacement_(subPlacement) {}

    // The vehicle's own "needs a rewarded video to board" flag (isAd or isAD).
    virtual bool& VideoFirst() = 0;
    // Takes the player on board and ends with StartToUse(true).
    virtual void Board() = 0;
    // What GetOn does while the vehicle is in use.
    virtual void LeaveFromGetOn() { Leave(); }

    // The start-to-use routine: OnStartToUse(use) at once, then isInUse = use 0.1 s later. Nothing happens
    // while the vehicle's object is switched off.
    void StartToUse(bool use);
    virtual void OnStartToUse(bool use) { (void)use; }
    // Under the mobile scheme, shows or hides the HUD's Button_Hit and Button_Roar; under keyboard and
    // mouse those buttons stay hidden, so nothing happens.
    static void SetPhoneCombatButtons(bool shown);

private:
    engine::Routine StartToUseRoutine(bool use);
    std::string subPlacement_;
    engine::Coroutine switching_;  // the start-to-use routine
    bool switchingTo_ = false;     // the value it sets
};

}  // namespace MetroSandbox
