#pragma once
// carspawnerscript: a spawn point of traffic cars with a trigger volume. From its first frame it releases
// `numberOfCarsToSpawn` cars, one every `timeIntervalBetweenCarsInSeconds`, each a copy of a template drawn
// from `cars`, at the spawner's pose, driving to `startingCheckpoint` with a sensor reach drawn from
// [distanceKeptMin, distanceKeptMax] and a recklessness drawn from [recklessnessMin, recklessnessMax). It
// spawns only into an empty volume (`canSpawn`, false while a traffic car is inside) and retries every
// second until it is.
//
// The density keeper (TrafficDensity) also uses every spawner as a spawn point afterwards: SpawnCar makes one
// more car here, Recycle sends an existing car here (it resets to this pose when switched on again). An empty
// `cars` list, or templates without a CarAIController, are skipped with a warning. Every enabled spawner is
// listed in Active(). Main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "traffic/CarOccupancy.h"

namespace engine {
class Transform;
}

class CarAIController;

class carspawnerscript : public engine::Component {
public:
    std::vector<engine::Prefab> cars;  // templates; one is drawn per car
    int numberOfCarsToSpawn = 1;       // released from the first frame on
    bool canSpawn = true;              // false while a traffic car stands in the volume
    engine::Ref<engine::Transform> startingCheckpoint;
    float timeIntervalBetweenCarsInSeconds = 2.0f;
    float distanceKeptMin = 2.0f, distanceKeptMax = 2.0f;
    int recklessnessMin = 0, recklessnessMax = 1;  // upper bound excluded

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Refreshes canSpawn (a car destroyed or switched off inside no longer counts) and returns it.
    bool RefreshCanSpawn();
    // Makes one car here now (whatever canSpawn says); nullptr when no template gives a traffic car.
    CarAIController* SpawnCar();
    // Sends `car` here: its starting pose becomes the spawner's, its next checkpoint the starting one, its
    // reach and recklessness are drawn again, and it is switched off and on, so that it resets to this pose.
    void Recycle(CarAIController& car);
    // How many cars the routine has released so far.
    int spawned() const { return spawned_; }

    static const std::vector<carspawnerscript*>& Active();

private:
    engine::Routine SpawnCars();
    void Prepare(CarAIController& car);
    static std::vector<carspawnerscript*>& Registry();

    CarOccupancy occupants_;
    int spawned_ = 0;
    int registrySlot_ = -1;
    bool warnedEmpty_ = false;
};
