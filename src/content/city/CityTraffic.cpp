/*
 * Turns the plain traffic objects under the city's "Traffic" group into working traffic by
 * attaching scripts and filling them from the city data. Objects and data are matched by id, and
 * an entry whose object is not found is skipped. Checkpoints come first, because their links, the
 * spawners and the taxis all point at their transforms. Cars are not placed here directly except
 * for the taxis; the spawners get templates to draw from.
 */
#include "content/city/CityTraffic.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "content/city/CityCarPrefab.h"
#include "content/city/CityTaxiDispatch.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/WheelCollider.h"
#include "gameplay/models/CarModel.h"
#include "gameplay/models/Effects.h"
#include "gameplay/vehicles/AICarTrigger.h"
#include "traffic/CarAIController.h"
#include "traffic/CheckerScript.h"
#include "traffic/CheckpointScript.h"
#include "traffic/IntersectionScript.h"
#include "traffic/StopScript.h"
#include "traffic/TaxiScript.h"
#include "traffic/TrafficCarBuilder.h"
#include "traffic/TrafficDensity.h"
#include "traffic/carspawnerscript.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Transform;

// The children of `group` by name (the city names each traffic object by its id).
std::unordered_map<std::string, GameObject*> ByName(Transform* group) {
    // A null group gives an empty map, so callers need no check of their own. When two children
    // share a name, emplace keeps the first.
    std::unordered_map<std::string, GameObject*> out;
    if (!group) return out;
    for (std::size_t i = 0; i < group->childCount(); ++i) {
        GameObject& child = group->GetChild(i)->gameObject();
        out.emplace(child.name, &child);
    }
    return out;
}

// The prefab's object only marks the place: it starts the effect at its own position in the scene
// and is destroyed 0.1 s later.
engine::Prefab Explosion() {
    return engine::Prefab("CarExplosion", [](GameObject& root) {
        MetroSandbox::Effects::SpawnExplosion(*root.scene(), root.transform().position(), 6.0f);
        engine::Object::Destroy(&root, 0.1f);
    });
}

}  // namespace

// Describes how to make one car with the given look; nothing is built until the prefab is
// instantiated. The look is captured by value because the builder runs after this function has
// returned.
engine::Prefab CityTraffic::CarTemplate(const MetroSandbox::CarLook& look) {
    return engine::Prefab("TrafficCar", [look](GameObject& root) {
        TrafficCarSetup setup;
        setup.length = look.length;
        setup.width = look.width;
        setup.wheelRadius = look.wheelRadius;
        // A look 4.5 long and 1.9 wide gives a wheel base of 2.97 and a track of 1.78. These must
        // agree with the model's wheels, or the colliders and the visible wheels drift apart.
        setup.wheelBase = look.length * 0.66f;  // where the model puts its wheels
        setup.track = look.width - 0.12f;
        CarAIController* car = TrafficCarBuilder::Build(root, setup);
        car->ExplosinParticle = Explosion();
        // The visible model sits on a child object, so the root keeps the driving scripts and the
        // body follows it.
        GameObject* body = root.scene()->CreateGameObject("Body");
        body->transform().SetParent(&root.transform(), false);
        const MetroSandbox::CarParts parts = MetroSandbox::CarModel::Build(*body, look);
        // The wheels are passed as front left, front right, rear left, rear right; the order tells
        // which collider belongs to which wheel.
        MetroSandbox::CarModel::AttachColliders(
            parts, {car->frontLeftCollider.get(), car->frontRightCollider.get(), car->rearLeftCollider.get(),
                    car->rearRightCollider.get()});
        // The player may take it: it pauses while the player stands beside it and turns into the drivable
        // car.
        MetroSandbox::AICarTrigger::Equip(root, CityCarPrefab::Make(look),
                                          {look.width + 2.4f, 2.0f, look.length + 2.0f});
    });
}

// Expects the city's objects to exist already under `cityRoot`. Without a "Traffic" group it logs
// a warning and adds nothing.
void CityTraffic::Build(engine::Scene& scene, GameObject& cityRoot, const CityData& city) {
    Transform* traffic = cityRoot.transform().Find("Traffic");
    if (!traffic) {
        engine::Debug::LogWarning("City: no traffic objects; the city has no traffic");
        return;
    }

    // Checkpoints, then their links (every checkpoint exists by then).
    const auto checkpoints = ByName(traffic->Find("Checkpoints"));
    // Gives null for an id that has no object; the taxi loop relies on this to skip such routes.
    auto transformOf = [&checkpoints](const std::string& id) -> Transform* {
        auto it = checkpoints.find(id);
        return it == checkpoints.end() ? nullptr : &it->second->transform();
    };
    // Keeps each script with its data for the second pass. The pointers lead into
    // `city.checkpoints`, which does not change during the build.
    std::vector<std::pair<CheckpointScript*, const CityCheckpoint*>> scripts;
    for (const CityCheckpoint& k : city.checkpoints) {
        auto it = checkpoints.find(k.id);
        if (it == checkpoints.end()) continue;
        auto* script = it->second->AddComponent<CheckpointScript>();
        script->speedLimit = k.speedLimit;
        scripts.emplace_back(script, &k);
    }
    for (auto& [script, k] : scripts)
        for (const std::string& next : k->next) script->nextCheckpoints.emplace_back(transformOf(next));

    // The cars the spawners draw from: varied looks, no taxis (those come with their routes).
    std::vector<engine::Prefab> cars;
    // Counts finished templates, not seeds: if seed 3 gives a taxi it is passed over and seed 4 is
    // tried, so the list still reaches kTemplates.
    for (std::uint32_t seed = 1; cars.size() < static_cast<std::size_t>(kTemplates); ++seed) {
        MetroSandbox::CarLook look = MetroSandbox::CarLook::Varied(seed);
        if (look.style == MetroSandbox::CarLook::Style::Taxi) continue;
        cars.push_back(CarTemplate(look));
    }
    const auto spawnerObjects = ByName(traffic->Find("Spawners"));
    for (const CitySpawner& s : city.spawners) {
        auto it = spawnerObjects.find(s.id);
        if (it == spawnerObjects.end()) continue;
        auto* spawner = it->second->AddComponent<carspawnerscript>();
        // Every spawner gets the same set of templates.
        spawner->cars = cars;
        spawner->numberOfCarsToSpawn = s.count;
        spawner->timeIntervalBetweenCarsInSeconds = s.interval;
        spawner->distanceKeptMin = s.distanceKeptMin;
        spawner->distanceKeptMax = s.distanceKeptMax;
        spawner->recklessnessMin = s.recklessnessMin;
        spawner->recklessnessMax = s.recklessnessMax;
        spawner->startingCheckpoint = transformOf(s.startCheckpoint);
    }

    // Junctions: the stop lines in the order of their phases, and a volume over the crossing so that the
    // next line opens once the cars of the last green are through.
    Transform* junctions = traffic->Find("Intersections");
    // Looks up a junction's centre by the signal's id, so a signal and its intersection must share
    // one.
    std::unordered_map<std::string, const CityIntersection*> centres;
    for (const CityIntersection& x : city.intersections) centres.emplace(x.id, &x);
    for (const CitySignal& signal : city.signals) {
        Transform* junction = junctions ? junctions->Find(signal.id) : nullptr;
        if (!junction) continue;
        const auto lines = ByName(junction);
        // Filled by walking `signal.stopLines`, since the map from ByName has no dependable order
        // and the phases need one.
        std::vector<engine::Ref<GameObject>> stops;
        for (const CityStopLine& line : signal.stopLines) {
            auto it = lines.find(line.id);
            if (it == lines.end()) continue;
            it->second->AddComponent<StopScript>();
            stops.emplace_back(it->second);
        }
        auto* lights = junction->gameObject().AddComponent<IntersectionScript>();
        lights->stops = std::move(stops);
        lights->wait = signal.wait;
        auto centre = centres.find(signal.id);
        // A signal without a matching intersection keeps its lights and stop lines but gets no
        // crossing volume.
        if (centre == centres.end()) continue;
        GameObject* box = scene.CreateGameObject("Crossing");
        box->transform().SetParent(junction, false);
        box->transform().SetPosition({centre->second->x, 0.0f, centre->second->z});
        auto* volume = box->AddComponent<engine::BoxCollider>();
        volume->SetIsTrigger(true);
        // A carriageway of 7 gives a box 8 by 2 by 8, half a unit past the road on each side.
        // Raising its centre by 1 makes it stand on the ground, from height 0 to 2.
        volume->SetSize({city.carriageway + 1.0f, 2.0f, city.carriageway + 1.0f});
        volume->SetCenter({0.0f, 1.0f, 0.0f});
        lights->junction = box->AddComponent<CheckerScript>();
        lights->clearance = kJunctionClearance;
    }

    // Taxis, each at the start of its route.
    auto* dispatch = traffic->gameObject().AddComponent<CityTaxiDispatch>();
    MetroSandbox::CarLook taxiLook;
    taxiLook.style = MetroSandbox::CarLook::Style::Taxi;
    taxiLook.paint = engine::Color(0.95f, 0.78f, 0.1f, 1.0f);
    const engine::Prefab taxiTemplate = CarTemplate(taxiLook);
    // Made under the city (a scene being loaded is not the active one yet).
    GameObject* taxis = scene.CreateGameObject("Taxis");
    taxis->transform().SetParent(traffic, false);
    for (const CityTaxiRoute& route : city.taxiRoutes) {
        Transform* start = transformOf(route.start);
        Transform* end = transformOf(route.end);
        // Both ends are needed, because the dispatch swaps them for the way back.
        if (!start || !end) continue;
        // A little way past the start, clear of the spawners at the lane's beginning; the dispatch sends it
        // on along its route from there.
        GameObject* taxi =
            engine::Instantiate(taxiTemplate, start->position() + start->forward() * kTaxiHeadStart,
                                start->rotation(), &taxis->transform());
        if (!taxi) continue;
        taxi->name = route.id;
        auto* car = taxi->GetComponent<CarAIController>();
        car->taxiMode = true;
        // A first target to hold until the dispatch sends the taxi on to the second checkpoint of
        // its route.
        car->nextCheckpoint = start;
        auto* script = taxi->AddComponent<TaxiScript>();
        script->startCheckpoint = start;
        script->endCheckpoint = end;
        // Added only once the script has both ends, which the route is computed from.
        dispatch->taxis.emplace_back(script);
    }

    traffic->gameObject().AddComponent<TrafficDensity>();
}

}  // namespace content
