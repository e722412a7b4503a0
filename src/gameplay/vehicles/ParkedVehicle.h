#pragma once
// ParkedVehicle: what a parked car and a parked bike share (CarInteraction, InteractionObject). GetOn()
// turns the parked vehicle into its drivable copy: it makes the copy where the parked vehicle stands (the
// derived class's Enter), hands the player to it, lets the parked vehicle's objective checker report
// "Collected", and hides the parked vehicle (remembered by the HUD as InteractedVehicle) until the copy is
// left. While `isAd`, entering needs a completed rewarded video first. Without a template nothing is made
// and the vehicle stays parked (logged). Main thread only.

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

protected:
    // `className` and `templateName` name the vehicle in the log; `subPlacement` is its rewarded video's.
    ParkedVehicle(const char* className, const char* templateName, const char* subPlacement)
        : className_(className), templateName_(templateName), subPlacement_(subPlacement) {}

    // The template of the drivable copy.
    virtual const engine::Prefab& DrivableTemplate() const = 0;
    // Makes the drivable copy (remembering it in the derived class's field) and, when one was made, ends
    // with HandOverToDrivableCopy().
    virtual void Enter() = 0;
    // GetOnVehicle with this transform, the objective checker's report, InteractedVehicle, this object off.
    void HandOverToDrivableCopy();

private:
    const char* className_;
    const char* templateName_;
    std::string subPlacement_;
};

}  // namespace MetroSandbox
