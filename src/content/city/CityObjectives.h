#pragma once
// CityObjectives: the city's objective chain (objectives.json) made into scene objects and handed to the
// objective manager. Private to content/city.
//
// Under City/Objectives, one object per objective, "Objective_<id>", hidden until its objective comes up: a
// light beacon at the objective's place (its area, or else its target item), on the radar. An objective with
// an `area` is a trigger volume there with the objective's checker (a place to reach, an area to stay in);
// otherwise the checkers sit on the items: the target and the `counted` ones (CheckerFor says which checker
// an item gets; CityPlacements asks it for every item it builds; enemies get theirs from CityCrowd). Items an
// objective `holds` (a key that belongs to it) are moved under its object, so they are hidden with it until
// the objective comes up and hidden again when the chain starts over. The speaking characters get an
// ObjectiveSpeaker; each timed run is City/Objectives/Runs/<id> with a TimedRun. The manager gets the
// ObjectiveItem records and the objects, in the file's order, and keeps the saved index across sessions.

#include <optional>
#include <string>

#include "content/city/CityData.h"
#include "gameplay/missions/ObjectiveType.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace MetroSandbox {
class ObjectiveManager;
}

namespace content {

class CityObjectives {
public:
    struct CheckerPlan {
        std::string name;
        MetroSandbox::ObjectiveType type = MetroSandbox::ObjectiveType::Count;
        bool levelItem = false;  // hide the item once it counted
    };

    // The checker that item `id` carries: that of the first objective counting it (as its target when the
    // objective has no area, or in its `counted`), named by the objective's `related` (else the id).
    static std::optional<CheckerPlan> CheckerFor(const CityData& city, const std::string& id);
    static MetroSandbox::ObjectiveType TypeOf(const std::string& name);
    // Where an objective without an area is: its target item's place (the ground at the origin when the
    // target is none the chain can place).
    static engine::Vector3 PlaceOf(const CityData& city, const std::string& id);

    static void Build(engine::Scene& scene, engine::GameObject& root, const CityData& city,
                      MetroSandbox::ObjectiveManager& manager);
};

}  // namespace content
