/*
 * Releases traffic cars from a coroutine and lets other code make or re-place cars at the same
 * spot. SpawnCar and Recycle both pass the car through Prepare, then enter it in the occupant set
 * that decides canSpawn. Trigger events keep that set current, and enabled spawners share one
 * registry.
 */
#include "traffic/carspawnerscript.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/math/Random.h"
#include "traffic/CarAIController.h"

std::vector<carspawnerscript*>& carspawnerscript::Registry() {
    static std::vector<carspawnerscript*> spawners;
    return spawners;
}

// Gives the live list, so enabling or disabling a spawner while looping over it changes the loop's
// vector.
const std::vector<carspawnerscript*>& carspawnerscript::Active() {
    return Registry();
}

void carspawnerscript::OnEnable() {
    auto& all = Registry();
    registrySlot_ = static_cast<int>(all.size());
    all.push_back(this);
}

void carspawnerscript::OnDisable() {
    auto& all = Registry();
    // Removes in constant time by moving the last spawner into the freed slot, so the order is not
    // kept: disabling A in [A, B, C] leaves [C, B], with C's slot now 0.
    if (registrySlot_ >= 0 && registrySlot_ < static_cast<int>(all.size()) && all[registrySlot_] == this) {
        all[registrySlot_] = all.back();
        all[registrySlot_]->registrySlot_ = registrySlot_;
        all.pop_back();
    }
    registrySlot_ = -1;
}

void carspawnerscript::Start() {
    StartCoroutine(SpawnCars());
}

void carspawnerscript::OnTriggerEnter(engine::Collider& other) {
    if (occupants_.Enter(other)) canSpawn = false;
}

void carspawnerscript::OnTriggerExit(engine::Collider& other) {
    // Another car may still be inside, so one leaving is not enough to reopen the spawner.
    if (occupants_.Exit(other)) canSpawn = !occupants_.Occupied();
}

bool carspawnerscript::RefreshCanSpawn() {
    canSpawn = !occupants_.Occupied();
    return canSpawn;
}

engine::Routine carspawnerscript::SpawnCars() {
    while (spawned_ < numberOfCarsToSpawn) {
        if (RefreshCanSpawn()) {
            // Ends the routine for good, whereas an occupied volume only delays it.
            if (!SpawnCar()) break;  // nothing to spawn from (logged)
            ++spawned_;
            co_await engine::WaitForSeconds(timeIntervalBetweenCarsInSeconds);
        } else {
            co_await engine::WaitForSeconds(1.0f);
        }
    }
    co_await engine::NextFrame();
}

CarAIController* carspawnerscript::SpawnCar() {
    std::vector<const engine::Prefab*> usable;
    for (const engine::Prefab& p : cars)
        if (p.valid()) usable.push_back(&p);
    if (usable.empty()) {
        if (!warnedEmpty_)
            engine::Debug::LogWarning("carspawnerscript: '" + gameObject().name +
                                      "' has no car template; it spawns nothing");
        warnedEmpty_ = true;
        return nullptr;
    }
    const int pick = engine::Random::Range(0, static_cast<int>(usable.size()) - 1);
    const engine::Prefab& prefab = *usable[static_cast<std::size_t>(pick)];
    engine::GameObject* copy = engine::Instantiate(prefab, transform().position(), transform().rotation());
    if (!copy) return nullptr;
    CarAIController* car = copy->GetComponent<CarAIController>();
    if (!car) {
        engine::Debug::LogWarning("carspawnerscript: template '" + prefab.name +
                                  "' has no CarAIController; the copy is removed");
        engine::Object::Destroy(copy);
        return nullptr;
    }
    Prepare(*car);
    // Entered at once rather than on the trigger event, so the next RefreshCanSpawn already sees
    // this car.
    occupants_.Add(*car);
    canSpawn = false;
    return car;
}

void carspawnerscript::Prepare(CarAIController& car) {
    car.CheckPointSearch = true;
    car.isCarControlledByAI = true;
    car.distanceFromObjects = engine::Random::Range(distanceKeptMin, distanceKeptMax);
    // The upper bound is excluded; an empty range gives its lower bound.
    car.recklessnessThreshold = recklessnessMax > recklessnessMin
                                    ? engine::Random::Range(recklessnessMin, recklessnessMax - 1)
                                    : recklessnessMin;
    car.nextCheckpoint = startingCheckpoint;
}

void carspawnerscript::Recycle(CarAIController& car) {
    car.startingPosition = transform().position();
    car.startingRotation = transform().rotation();
    Prepare(car);
    car.aiPausedByPlayer = false;
    car.objectDetected = false;
    engine::GameObject& object = car.gameObject();
    // The car takes up its starting pose when switched on, so the pose and the driving values must
    // be set before this.
    object.SetActive(false);
    object.SetActive(true);
    // Follows the toggle because a car that is switched off does not count as an occupant.
    occupants_.Add(car);
    canSpawn = false;
}
