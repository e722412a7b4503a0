#pragma once
// ObjectiveChecker: placed on a world object (a pickup, a door, a vehicle, a key) that counts towards an
// objective. Collected() is the "collect or use" report that the pickups and interactions make. The trigger
// reports for areas and places come with the objectives' own work. Main thread only.

#include <string>

#include "engine/core/Component.h"
#include "gameplay/missions/ObjectiveType.h"

namespace MetroSandbox {

class ObjectiveChecker : public engine::Component {
public:
    bool isLevelitem = false;  // hide the object after it counted
    bool isDestroy = true;     // destroy the object after it counted
    std::string Name;
    ObjectiveType objectiveType = ObjectiveType::Time;
    bool isCompleted = false;

    // Only a Count checker that has not reported yet: marks itself completed, reports (Name, Count) to the
    // objective manager, then destroys or hides its object as set.
    void Collected();
};

}  // namespace MetroSandbox
