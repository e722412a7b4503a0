#pragma once
// ObjectiveChecker: on a world object that counts towards objectives (a pickup, an area, a door, a vehicle,
// an enemy, a character). It reports progress to ObjectiveManager::instance under its `Name` and kind:
//   Count  Collected(): the pickups and interactions call it (a key taken, a vehicle entered, a door opened),
//          and so does the player entering its trigger volume; once a report counted (isCompleted) it
//          reports no more and destroys (isDestroy) or hides (isLevelitem) its object. A report that did
//          not count (another objective is current) leaves it ready, object and all, so that an item met
//          before its objective still counts when the objective comes up.
//   Kill   Killed(): an enemy that dies; like Count.
//   Go     the player entering its trigger volume, on every entry.
//   Time   while the player is inside its trigger volume, at most once a second (whole seconds inside).
//   Speak  Speak(): the conversation binding, on every call.
// "The player" entering a volume is a collider tagged "Player" or "Car" (also through its rigid body's
// object), or one of the object the player is in (the HUD's CurrentPlayer: a boat, a helicopter, a bike), so
// that arriving by any vehicle counts. Two names are special: entering "IronDoorKey" takes the key, and
// entering "LevelCar" the first time (while "CarMission" is 0) starts the objective's done state, hosted by
// the checker, and stores "CarMission" = 1.
//
// A checker joins the manager's `objcheckers` when it is created (the manager clears `isCompleted` on all of
// them when the chain starts over). Main thread only.

#include <string>

#include "engine/core/Component.h"
#include "gameplay/missions/ObjectiveType.h"

namespace engine {
class Collider;
}

namespace MetroSandbox {

class ObjectiveChecker : public engine::Component {
public:
    bool isLevelitem = false;  // hide the object after it counted
    bool isDestroy = true;     // destroy the object after it counted
    std::string Name;
    ObjectiveType objectiveType = ObjectiveType::Time;
    bool isTriggeringWithPlayer = false;
    float LastTimeCheck = 0.0f;  // game seconds of the last Time report
    bool isCompleted = false;

    static constexpr const char* kKeyName = "IronDoorKey";
    static constexpr const char* kLevelCarName = "LevelCar";

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void Collected();
    void Killed();
    void Speak();
    // The chain starts over: ready to count again, and the object it hid when it counted (isLevelitem) is
    // shown again.
    void ResetForNewRound();

    // Whether `other` belongs to the player (see above).
    static bool IsPlayer(const engine::Collider& other);

private:
    void CountOnce(ObjectiveType type);

    bool hidByCount_ = false;
};

}  // namespace MetroSandbox
