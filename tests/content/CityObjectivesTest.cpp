// The city's objective chain as built from objectives.json: the manager's records and objects, what each
// objective counts and where, the items an objective holds, the speakers, the timed run, the radar's items
// and the city points; and a session resuming at a stored objective.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "common/TestWorld.h"
#include "content/city/CityCrowd.h"
#include "content/city/CityLoader.h"
#include "content/city/CityScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/render/LineRenderer.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "gameplay/hud/CityPointsManager.h"
#include "gameplay/hud/RadarItem.h"
#include "gameplay/hud/TargetPointer.h"
#include "gameplay/missions/NavmeshPathDraw.h"
#include "gameplay/missions/ObjectiveChecker.h"
#include "gameplay/missions/ObjectiveManager.h"
#include "gameplay/missions/ObjectiveSpeaker.h"
#include "gameplay/missions/TimedRun.h"

namespace {

using content::CityData;
using engine::GameObject;
using MetroSandbox::ObjectiveChecker;
using MetroSandbox::ObjectiveManager;
using MetroSandbox::ObjectiveType;

class CityObjectives : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto data = std::make_shared<CityData>();
        std::string error;
        ASSERT_TRUE(content::CityLoader::Load(std::filesystem::path(RUZO_SOURCE_DIR) / "assets" / "city",
                                              *data, error))
            << error;
        ASSERT_TRUE(data->warnings.empty()) << data->warnings.front();
        data->info.navigation.voxelSize = 0.45f;
        data->info.navigation.tileSize = 96;
        city = data;
    }
    static void TearDownTestSuite() { city.reset(); }

    // The city with its player; `stored` is the saved "Objective" (none when negative).
    void Build(int stored = -1) {
        engine::PlayerPrefs::UseMemory();
        engine::PlayerPrefs::DeleteAll();
        if (stored >= 0) engine::PlayerPrefs::SetInt("Objective", stored);
        engine::Resources::SetRoot(std::string(RUZO_SOURCE_DIR) + "/assets/resources");
        content::CityScene::BuildNow(world.scene(), city, true);
        world.Step(2);
        manager = ObjectiveManager::instance.get();
        ASSERT_NE(manager, nullptr);
    }
    ~CityObjectives() override { engine::PlayerPrefs::DeleteAll(); }

    GameObject* Item(const std::string& path) {
        engine::Transform* t = GameObject::Find("City")->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    ObjectiveChecker* CheckerOf(const std::string& path) {
        GameObject* go = Item(path);
        return go ? go->GetComponent<ObjectiveChecker>() : nullptr;
    }

    static std::shared_ptr<const CityData> city;
    ruzo::test::TestWorld world;
    ObjectiveManager* manager = nullptr;
};

std::shared_ptr<const CityData> CityObjectives::city;

TEST_F(CityObjectives, TheChainItsObjectsAndWhatCountsForEach) {
    Build();
    ASSERT_GE(manager->Objectives.size(), 12u);
    ASSERT_EQ(manager->ObjectiveObject.size(), manager->Objectives.size());
    for (std::size_t i = 0; i < manager->ObjectiveObject.size(); ++i) {
        GameObject* object = manager->ObjectiveObject[i].get();
        ASSERT_NE(object, nullptr) << i;
        EXPECT_EQ(object->activeSelf(), i == 0) << "only the current objective's object shows: " << i;
        EXPECT_NE(object->GetComponent<MetroSandbox::RadarItem>(), nullptr) << i;
    }
    EXPECT_EQ(manager->CurrentObjectiveIndex, 0);
    ASSERT_NE(MetroSandbox::TargetPointer::Instance.get(), nullptr);
    EXPECT_EQ(MetroSandbox::TargetPointer::Instance->PointedTarget.get(), manager->ObjectiveObject[0].get());

    // The path runs over the walkable mesh from the player to the current objective's object.
    NavmeshPathDraw* path = manager->pathdraw.get();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->destination.get(), &manager->ObjectiveObject[0]->transform());
    world.Step(10);
    const engine::LineRenderer* line = path->lr.get();
    ASSERT_NE(line, nullptr);
    ASSERT_GE(line->positionCount(), 2);
    const engine::Vector3 end = line->GetPosition(line->positionCount() - 1);
    const engine::Vector3 goal = manager->ObjectiveObject[0]->transform().position();
    EXPECT_LT(engine::Vector2(end.x - goal.x, end.z - goal.z).magnitude(), 2.0f);

    // Checkers: on the items an objective counts, and on the areas.
    const struct {
        const char* path;
        const char* name;
        ObjectiveType type;
    } checkers[] = {
        {"Characters/Guide", "Guide", ObjectiveType::Speak},
        {"Objectives/Objective_1/IronDoorKey", "IronDoorKey", ObjectiveType::Count},
        {"Vehicles/LevelCar", "LevelCar", ObjectiveType::Count},
        {"Objectives/Objective_3", "GarageFront", ObjectiveType::Go},
        {"Objectives/Objective_6", "ParkRest", ObjectiveType::Time},
        {"Vehicles/Bike1", "Bike1", ObjectiveType::Count},
        {"Vehicles/Helicopter", "Helicopter", ObjectiveType::Count},
        {"Enemies/Shooter0/Enemy", "Shooter", ObjectiveType::Kill},
        {"Enemies/Shooter2/Enemy", "Shooter", ObjectiveType::Kill},
    };
    for (const auto& c : checkers) {
        ObjectiveChecker* checker = CheckerOf(c.path);
        ASSERT_NE(checker, nullptr) << c.path;
        EXPECT_EQ(checker->Name, c.name) << c.path;
        EXPECT_EQ(checker->objectiveType, c.type) << c.path;
    }
    EXPECT_EQ(CheckerOf("Vehicles/HarbourCar"), nullptr) << "a target with an area of its own counts nothing";
    // The key belongs to its objective: hidden with it until it comes up.
    EXPECT_FALSE(Item("Objectives/Objective_1/IronDoorKey")->activeInHierarchy());
    // Who speaks can be talked to; the timed run waits for its event.
    for (const char* who : {"Guide", "Mechanic", "Ranger", "Pilot", "Dockhand"})
        EXPECT_NE(Item(std::string("Characters/") + who)->GetComponent<MetroSandbox::ObjectiveSpeaker>(),
                  nullptr)
            << who;
    auto* run = Item("Objectives/Runs/HelipadRace")->GetComponent<MetroSandbox::TimedRun>();
    ASSERT_NE(run, nullptr);
    EXPECT_FLOAT_EQ(run->seconds, 120.0f);
    EXPECT_FALSE(run->running());
    // The radar's items and the pedestrians' points.
    EXPECT_NE(Item("Vehicles/LevelCar")->GetComponent<MetroSandbox::RadarItem>(), nullptr);
    EXPECT_EQ(Item("Vehicles/LevelCar")->GetComponent<MetroSandbox::RadarItem>()->TargetType.Name, "car");
    ASSERT_NE(MetroSandbox::CityPointsManager::Instance.get(), nullptr);
    EXPECT_EQ(MetroSandbox::CityPointsManager::Instance->SpawnPoints.size(), city->spawnPoints.size());
    EXPECT_EQ(MetroSandbox::CityPointsManager::Instance->TargetPoints.size(), city->targetPoints.size());
}

TEST_F(CityObjectives, ASessionResumesAtTheStoredObjectiveAndReplaysTheEventBeforeIt) {
    Build(8);  // the race to the helipad: objective 7's claim starts its clock
    EXPECT_EQ(manager->CurrentObjectiveIndex, 8);
    EXPECT_TRUE(manager->ObjectiveObject[8]->activeSelf());
    EXPECT_TRUE(Item("Objectives/Runs/HelipadRace")->GetComponent<MetroSandbox::TimedRun>()->running());
}

// The enemies an objective asks the player to defeat do not notice the player at the places earlier
// objectives lead to (an area to reach or stay in, a speaker to talk to): a fight there would kill them
// before their objective comes up, and a kill that came too early never counts.
TEST_F(CityObjectives, EnemiesToDefeatKeepOutOfEarlierObjectivesWay) {
    auto rangeOf = [](const content::CityEnemyPost& e) {
        if (e.range > 0.0f) return e.range;
        return e.kind == content::EnemyKind::Melee ? content::CityCrowd::kMeleeRange
                                                   : content::CityCrowd::kShooterRange;
    };
    auto flat = [](const engine::Vector3& a, const engine::Vector3& b) {
        return engine::Vector2(a.x - b.x, a.z - b.z).magnitude();
    };
    const auto& chain = city->objectives;
    for (std::size_t k = 0; k < chain.size(); ++k) {
        if (chain[k].type != "Kill") continue;
        const std::string name = chain[k].related.empty() ? chain[k].target : chain[k].related;
        for (const content::CityEnemyPost& e : city->enemyPosts) {
            if (e.checker != name && e.id != chain[k].target) continue;
            for (std::size_t j = 0; j <= k; ++j) {
                const content::CityObjective& o = chain[j];
                if (j < k && o.hasArea) {
                    // The nearest point of the area's floor (its yaw is 0 in the city's chain).
                    const engine::Vector3 half = o.area.size * 0.5f;
                    const engine::Vector3 nearest(
                        std::clamp(e.position.x, o.area.base.x - half.x, o.area.base.x + half.x), 0.0f,
                        std::clamp(e.position.z, o.area.base.z - half.z, o.area.base.z + half.z));
                    EXPECT_GT(flat(nearest, e.position), rangeOf(e))
                        << e.id << " sees the area of objective " << o.id;
                }
                for (const content::CityCharacter& c : city->characters) {
                    if (c.id != o.speaker) continue;
                    EXPECT_GT(flat(c.position, e.position), rangeOf(e) + 2.0f)
                        << e.id << " sees " << c.id << ", who speaks for objective " << o.id;
                }
            }
        }
    }
}

}  // namespace
