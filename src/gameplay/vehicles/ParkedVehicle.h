#pragma once
// ParkedVehicle: what a parked car and a parked bike share (CarInteraction, InteractionObject). GetOn()
// turns the parked vehicle into its drivable copy: it makes the copy where the parked vehicle stands (the
// derived class's Enter), hands the player to it, lets the parked vehicle's objective checker report
// "Collected", and hides the parked vehicle (remembered by the HUD as InteractedVehicle) until the copy is
// left. While `isAd`, entering needs a completed rewarded video first.
//
// Nothing is made, and the vehicle stays parked, while this component is disabled (a traffic car the player
// does not stand beside), when it has no template (logged), while its copy is still
// in use, or while the player is in another vehicle (logged); the same holds when a rewarded video
// completes after the player got into something else meanwhile (the video still clears `isAd`). Main thread
// only.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Prefab;
}  // namespace engine

namespace MetroSandbox {

class ParkedVehicle : public engine::Component {
public:
    bool isAd = false;                       // entering needs a completed rewarded video; cleared after one
    engine::Ref<engine::GameObject> AdIcon;  // shown while isAd

    void GetOn();

    // The player is in a vehicle now: driving a car or bike (its object switched off) or riding one.
    static bool PlayerAboard();

protected:
    // `className` and `templateName` name the vehicle in the log; `subPlacement` is its rewarded video's.
    ParkedVehicle(const char* className, const char* templateName, const char* subPlacement)
        : className_(className), templateName_(templateName), subPlacement_(subPlacement) {}

    // The template of the drivable copy.
    virtual const engine::Prefab& DrivableTemplate() const = 0;
    // The drivable copy made last, while it exists.
    virtual engine::GameObject* DrivableCopy() const = 0;
    // Makes the drivable copy (remembering it in the derived class's field) and, when one was made, ends
    // with HandOverToDrivableCopy().
    virtual void Enter() = 0;
    // GetOnVehicle with this transform, the objective checker's report, AfterHandOver(), InteractedVehicle,
    // this object off.
    void HandOverToDrivableCopy();
    // What the derived class adds once the player is handed over (the car switches its copy on).
    virtual void AfterHandOver() {}

private:
    // Boards unless the copy or another vehicle holds the player (logged).
    void Board();
    bool CanBoard(bool log) const;

    const char* className_;
    const char* templateName_;
    std::string subPlacement_;
};

}  // namespace MetroSandbox
