// Engine lookup benchmarks: finding a component by type and an object by tag in a world of 10,000 objects,
// served by the engine's registries, against the same lookup at 1,000 objects (it must not grow with the
// world) and against a walk of the world doing the same search, measured in the same run.
//
//   find_by_type_ns       FindObjectOfType<T>() at 10,000 objects, for a T that one object carries (a
//                         singleton's lazy lookup), per call
//   find_by_type_1k_ns    the same at 1,000 objects
//   find_by_type_growth   find_by_type_ns / find_by_type_1k_ns (goal: at most 1.5: flat in the world size)
//   find_absent_ns        FindObjectOfType<T>(true) for a T that no object carries, at 10,000 objects (the
//                         SDK's lookup of an object that does not exist), per call
//   find_with_tag_ns      GameObject::FindWithTag at 10,000 objects, per call
//   walk_over_find_ratio  a walk over every component of the world with a dynamic_cast (what a lookup
//                         without the registry does) against find_by_type_ns, at 10,000 objects (goal: at
//                         least 100)

#include <memory>
#include <vector>

#include "bench/Bench.h"
#include "bench/Suites.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace bench {
namespace {

constexpr int kCalls = 20000;
constexpr int kRepeats = 7;

// What fills the world: two kinds of ordinary components, a quarter of the objects switched off.
struct Filler : engine::Component {
    int value = 0;
};
struct Marker : engine::Component {
    float weight = 1.0f;
};
// The one the lookups look for, and one that nothing carries.
struct Manager : engine::Component {
    int state = 0;
};
struct Absent : engine::Component {};

// Keeps a result alive so the compiler cannot drop the call.
template <class T>
void Keep(T* p) {
    asm volatile("" : : "g"(p) : "memory");
}

struct World {
    explicit World(int objects) : engine(std::make_unique<engine::VirtualClock>(1.0 / 60.0)) {
        for (int i = 0; i < objects; ++i) {
            engine::GameObject* go = engine::GameObject::Create("filler");
            go->AddComponent<Filler>();
            if (i % 2 == 0) go->AddComponent<Marker>();
            if (i % 3 == 0) go->tag = "Prop";
            if (i % 4 == 0) go->SetActive(false);
        }
        // Created last: the worst place for a walk, no matter for a registry.
        engine::GameObject* manager = engine::GameObject::Create("manager");
        manager->AddComponent<Manager>();
        manager->tag = "GameController";
        engine.RunFrames(2);
    }
    engine::Engine engine;
};

double NsPerCall(const std::function<void()>& call) {
    const double seconds = BestOf(kRepeats, [&] {
        for (int i = 0; i < kCalls; ++i) call();
    });
    return seconds / kCalls * 1e9;
}

// The search without the registry: every component of every loaded scene, as a walk of the world does it.
Manager* WalkFind(engine::Engine& engine) {
    for (engine::Scene* scene : engine.loadedScenes())
        for (engine::GameObject* go : scene->GetAllGameObjects()) {
            if (!go->activeInHierarchy()) continue;
            for (engine::Component* c : go->LiveComponents())
                if (auto* m = dynamic_cast<Manager*>(c)) return m;
        }
    return nullptr;
}

}  // namespace

std::vector<Figure> EngineLookupFigures() {
    std::vector<Figure> figures;
    double small = 0.0;
    {
        World world(1000);
        small = NsPerCall([] { Keep(engine::FindObjectOfType<Manager>()); });
    }
    World world(10000);
    const double large = NsPerCall([] { Keep(engine::FindObjectOfType<Manager>()); });
    const double absent = NsPerCall([] { Keep(engine::FindObjectOfType<Absent>(true)); });
    const double tag = NsPerCall([] { Keep(engine::GameObject::FindWithTag("GameController")); });
    const double walkSeconds = BestOf(kRepeats, [&] {
        for (int i = 0; i < kCalls / 100; ++i) Keep(WalkFind(world.engine));
    });
    const double walk = walkSeconds / (kCalls / 100) * 1e9;

    figures.push_back({"find_by_type_ns", large, "ns", ""});
    figures.push_back({"find_by_type_1k_ns", small, "ns", ""});
    figures.push_back({"find_by_type_growth", large / small, "x", "goal: at most 1.5"});
    figures.push_back({"find_absent_ns", absent, "ns", ""});
    figures.push_back({"find_with_tag_ns", tag, "ns", ""});
    figures.push_back({"walk_over_find_ratio", walk / large, "x", "goal: at least 100"});
    return figures;
}

}  // namespace bench
