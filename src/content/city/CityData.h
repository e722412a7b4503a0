#pragma once
// CityData: the gameplay city as its data files in assets/city/ describe it (assets/city/README.md), loaded
// and checked by CityLoader. Plain records; positions in metres, world space (x east, y up, z north), yaws in
// degrees clockwise from north (+z), as the engine's Euler y.
//
// Every item has an id, unique among the items of its kind; items that become scene objects take their id
// as the object's name. Cross-references are by id and have been checked when a CityData exists.

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace content {

// An axis-aligned rectangle on the ground, x and z.
struct CityRect {
    float minX = 0.0f, minZ = 0.0f, maxX = 0.0f, maxZ = 0.0f;
    bool Contains(float x, float z) const { return x >= minX && x <= maxX && z >= minZ && z <= maxZ; }
    float width() const { return maxX - minX; }
    float depth() const { return maxZ - minZ; }
    engine::Vector3 Center(float y) const { return {(minX + maxX) * 0.5f, y, (minZ + maxZ) * 0.5f}; }
};

struct CityInfo {
    std::string name;
    CityRect bounds;
    engine::Vector3 spawn;
    float spawnYaw = 0.0f;
    bool restoreLastLocation = true;
    float lastLocationMaxHeight = 120.0f;  // a stored location higher than this is not restored
    struct Navigation {
        float agentRadius = 0.35f, agentHeight = 1.8f, agentClimb = 0.4f, agentSlope = 40.0f;
        float voxelSize = 0.3f;
        int tileSize = 128;
        float roadCost = 6.0f;  // pedestrians' paths prefer sidewalks and crossings
    } navigation;
};

enum class BlockKind { Buildings, Park, Plaza, Helipad, CarPark, Garages, Harbour };

struct CityBlock {
    std::string id;
    BlockKind kind = BlockKind::Buildings;
    CityRect rect;  // kerb to kerb
};

// A solid building standing on the ground at `base`.
struct CityBuilding {
    std::string id;
    std::string block;
    float x = 0.0f, z = 0.0f;  // centre of the footprint
    float width = 10.0f, depth = 10.0f, height = 10.0f;
    std::string style;  // a colour of the facade: "sand", "grey", "brick", "white", "blue", "green"
};

struct CityIntersection {
    std::string id;
    float x = 0.0f, z = 0.0f;
};

struct CityRoad {
    std::string id;
    std::string from, to;  // intersections
    int lanes = 2;
    float width = 9.0f;
    int fromIndex = -1, toIndex = -1;  // into CityData::intersections
};

struct CityCrossing {
    std::string id;
    std::string road;
    bool atStart = true;  // at the road's `from` end
    float width = 3.0f;
};

struct CityCheckpoint {
    std::string id;
    std::string road;
    std::string lane;  // "F" (from -> to) or "B"
    engine::Vector3 position;
    float yaw = 0.0f;
    int speedLimit = -1;  // km/h; -1 leaves a car's limit as it is
    std::vector<std::string> next;
};

struct CitySpawner {
    std::string id;
    engine::Vector3 position;
    float yaw = 0.0f;
    engine::Vector3 size{3.0f, 2.0f, 6.0f};
    std::string startCheckpoint;
    int count = 1;
    float interval = 4.0f;
    float distanceKeptMin = 2.0f, distanceKeptMax = 2.0f;
    int recklessnessMin = 0, recklessnessMax = 1;
};

struct CityTaxiRoute {
    std::string id;
    std::string start, end;  // checkpoints
};

struct CityStopLine {
    std::string id;
    std::string lane;  // "<road>_<F|B>": the lane it holds
    engine::Vector3 position;
    float yaw = 0.0f;
    engine::Vector3 size{4.5f, 2.0f, 3.0f};
};

struct CitySignal {
    std::string id;  // the intersection
    float wait = 5.0f;
    std::vector<CityStopLine> stopLines;  // in the order their green phases come
};

struct CityBox {
    std::string id;
    engine::Vector3 min, max;
};

struct CityWater {
    std::string id;
    std::string kind;  // "river", "lake"
    engine::Vector3 min, max;
    float surface = 0.0f;  // height of the water's surface
};

struct CityRamp {
    std::string id;
    engine::Vector3 from, to;  // centre line of the top surface
    float width = 8.0f;
};

struct CityArea {
    std::string id;
    CityRect rect;
};

struct CityTree {
    std::string id;
    engine::Vector3 position;
    float height = 6.0f;
};

struct CityPark {
    std::string id;
    std::string block;
    std::vector<CityArea> paths;
    std::vector<CityTree> trees;
};

struct CityHelipad {
    std::string id;
    std::string block;
    engine::Vector3 center;
    float size = 16.0f;
};

struct CityCarPark {
    std::string id;
    std::string block;
};

struct CityAirfield {
    std::string id;
    CityRect ground, runway, apron;
    std::vector<CityBuilding> hangars;
};

struct CityBarrier {
    std::string id;
    float fromX = 0.0f, fromZ = 0.0f, toX = 0.0f, toZ = 0.0f;
};

struct CityGarage {
    std::string id;
    engine::Vector3 position;  // centre of the floor
    float yaw = 0.0f;          // the way its door faces
    engine::Vector3 size{6.0f, 3.5f, 8.0f};
    std::string doorId;
    int keyId = 0;
    bool locked = true;
    std::string doorType = "Garage";
    std::string doorMaterial = "Metal";
};

struct CityKey {
    std::string id;
    int keyId = 0;
    std::string name;
    engine::Vector3 position;
    bool levelItem = true;
};

// SimpleBike: the game's own bike, ridden where it stands. Roamer: the game's own car driven by a navigation
// agent round its `waypoints` until the player takes it over.
enum class VehicleKind { Car, Bike, Boat, Helicopter, Airplane, SimpleBike, Roamer };

struct CityVehicle {
    std::string id;
    VehicleKind kind = VehicleKind::Car;
    engine::Vector3 position;
    float yaw = 0.0f;
    engine::Color color{0.75f, 0.12f, 0.1f, 1.0f};
    bool isAd = false;
    std::vector<engine::Vector3> waypoints;  // a roamer's
};

struct CityPoint {
    std::string id;
    engine::Vector3 position;
};

enum class EnemyKind { Melee, Shooter };

struct CityEnemyPost {
    std::string id;
    EnemyKind kind = EnemyKind::Melee;
    engine::Vector3 position;
    float yaw = 0.0f;
    bool patroller = false;
    std::vector<engine::Vector3> patrol;
    float speed = 2.0f;
    int health = 100;
    float range = 0.0f;   // notice range in metres; 0: the kind's own
    int damage = 0;       // per blow or bullet; 0: the kind's own
    bool bat = false;     // a melee enemy with a bat
    std::string checker;  // the Kill report's name when the enemy counts towards an objective ("" none)
};

// A kind of pedestrian (civilians.json): how many walk the city and how they take being hurt.
struct CityCivilianTemplate {
    std::string id;
    int count = 0;
    bool escape = true;  // flees when hurt; false: turns hostile
    int health = 50;
    int hostileHealth = 80;
    float hostileSpeed = 2.2f;
    int hostileDamage = 4;
    int cash = 20;
};

enum class PickupKind { Medkit, Ammo, Cash, Meat, Weapon, Character };

struct CityPickup {
    std::string id;
    PickupKind kind = PickupKind::Medkit;
    engine::Vector3 position;
    std::string weapon;      // ammo: "Pistol1" .. "Pistol6"; weapon: also "BaseballBat"
    int amount = 0;          // cash, ammo (0: the pickup's own amount)
    bool video = false;      // cash, meat, weapon: granted only after a rewarded video
    bool levelItem = false;  // weapon: hidden rather than removed once taken
    int character = -1;      // character: the roster index the pad changes the player into
};

// A person to shoot at (a practice range).
struct CityTarget {
    std::string id;
    engine::Vector3 position;
    float yaw = 0.0f;
    int health = 100;
};

struct CityRadarObject {
    std::string object;  // id of a city item
    std::string type;    // icon kind: "car", "boat", "helicopter", "airplane", "garage", "helipad", ...
};

struct CityCharacter {
    std::string id;
    engine::Vector3 position;
    float yaw = 0.0f;
};

// A scene event of the objective chain: a message by name to the object named `object`, or else to every
// object tagged `tag`.
struct CitySceneEvent {
    std::string object;
    std::string tag;
    std::string event;
};

// A trigger area that is an objective's own object (a place to reach, an area to stay in).
struct CityObjectiveArea {
    engine::Vector3 base;  // the centre of its floor
    engine::Vector3 size{8.0f, 4.0f, 8.0f};
    float yaw = 0.0f;
};

struct CityObjective {
    int id = 0;
    std::string title;
    std::string type;  // "Time", "Count", "Go", "Speak", "Kill"
    int amount = 1;
    std::string target;   // id of the city item the objective points at
    std::string related;  // the checker name whose reports count
    int coins = 0;
    std::string speaker;
    std::vector<std::string> speeches;
    std::string description;
    bool showMarker = true;
    bool hideObject = false;
    std::string icon;                // sprite of the objective panel; empty: the type's
    bool showSpeakerMarker = false;  // point at the speaker first when it comes up after a claim
    CitySceneEvent afterSpeech;      // sent once after the conversation
    CitySceneEvent onClaim;          // sent when it is claimed
    bool hasArea = false;
    CityObjectiveArea area;
    std::vector<std::string> counted;  // more items whose checkers count (default: the target alone)
    std::vector<std::string> holds;    // items that belong to it: hidden until it comes up
};

// A race against the clock that scene events start ("StartRun") and stop ("StopRun").
struct CityRun {
    std::string id;
    float seconds = 60.0f;
};

struct CityData {
    CityInfo info;
    std::vector<CityBlock> blocks;
    std::vector<CityBuilding> buildings;
    std::vector<CityIntersection> intersections;
    std::vector<CityRoad> roads;
    float carriageway = 9.0f, laneWidth = 4.5f, sidewalk = 4.0f, kerbHeight = 0.15f;
    std::vector<CityCrossing> crossings;
    std::vector<CityCheckpoint> checkpoints;
    std::vector<CitySpawner> spawners;
    std::vector<CityTaxiRoute> taxiRoutes;
    std::vector<CitySignal> signals;
    std::vector<CityWater> water;
    std::vector<CityBox> beds;
    std::vector<CityRamp> ramps;
    std::vector<CityBox> piers;
    std::vector<CityPark> parks;
    std::vector<CityHelipad> helipads;
    std::vector<CityCarPark> carParks;
    std::vector<CityAirfield> airfields;
    std::vector<CityArea> aprons;
    std::vector<CityArea> sidewalkStrips;
    std::vector<CityBarrier> barriers;
    std::vector<CityGarage> garages;
    std::vector<CityKey> keys;
    std::vector<CityVehicle> vehicles;
    std::vector<CityPoint> spawnPoints;
    std::vector<CityPoint> targetPoints;
    std::vector<CityEnemyPost> enemyPosts;
    std::vector<CityCivilianTemplate> civilians;
    std::vector<CityPickup> pickups;
    std::vector<CityTarget> targets;
    std::vector<CityRadarObject> radar;
    std::vector<CityCharacter> characters;
    std::vector<CityObjective> objectives;
    std::vector<CityRun> runs;

    // Warnings of the load: items skipped and why.
    std::vector<std::string> warnings;

    // Whether a point stands inside a building (footprint and height), or under a water surface.
    const CityBuilding* BuildingAt(const engine::Vector3& p) const;
    const CityWater* WaterAt(const engine::Vector3& p) const;
    const CityBlock* FindBlock(const std::string& id) const;
    const CityCheckpoint* FindCheckpoint(const std::string& id) const;
    // Whether some item of any kind that becomes a scene object carries this id.
    bool HasObject(const std::string& id) const;
};

}  // namespace content
