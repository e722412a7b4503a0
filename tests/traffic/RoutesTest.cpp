/*
 * Checks the search for a route through linked checkpoints, and the taxi that drives along the
 * result. The search tests build bare road graphs from short texts and compare the names along the
 * route, or run the search in slices and count the work done. The taxi tests set a start and an
 * end, call ComputeRoute, and then follow how the checkpoints hand the car on until the end sets
 * its limit to 0. What a taxi reports when something it needs is absent is read from the log.
 */
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "TrafficFixture.h"
#include "traffic/CheckpointRoute.h"
#include "traffic/TaxiScript.h"

using namespace engine;

namespace ruzo::test {
namespace {

// A road graph of bare checkpoints (no volumes) from "a>b,c" style links.
class Routes : public TrafficTest {
protected:
    // For "x,b" the first pass links x and leaves "b"; the next finds no comma, links b and
    // empties the rest. Successors keep the order of the text, which decides ties. Links are added
    // to nodes that already exist, so nodes must be cleared before names are used for another
    // graph.
    void Graph(const std::vector<std::pair<std::string, std::string>>& links) {
        for (const auto& [from, to] : links) {
            CheckpointScript* f = Node(from);
            std::string rest = to;
            while (!rest.empty()) {
                const auto comma = rest.find(',');
                f->nextCheckpoints.emplace_back(&Node(rest.substr(0, comma))->transform());
                rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
            }
        }
    }
    // Returns the checkpoint of that name, making it on first mention. A name may therefore appear
    // as a target before its own links are listed, and a name with no links becomes a dead end.
    CheckpointScript* Node(const std::string& name) {
        auto it = nodes.find(name);
        if (it != nodes.end()) return it->second;
        auto* script = world.Create(name)->AddComponent<CheckpointScript>();
        nodes[name] = script;
        return script;
    }
    Transform* T(const std::string& name) { return &Node(name)->transform(); }
    // Joins the names with single spaces. No route gives an empty text, which is how the table
    // below writes "unreachable".
    static std::string Names(const std::vector<Transform*>& route) {
        std::string out;
        for (Transform* t : route) out += (out.empty() ? "" : " ") + t->gameObject().name;
        return out;
    }
    std::map<std::string, CheckpointScript*> nodes;
};

TEST_F(Routes, FindsTheShortestRouteOverChainsForksAndLoops) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;
        const char* start;
        const char* end;
        const char* route;  // "" when there is none
    };
    // The nodes are given no positions, so short means few checkpoints, not few metres. In "the
    // shorter of two", a c e has three and beats a b d e with four, although b is listed first.
    const Case cases[] = {
        {"a chain", {{"a", "b"}, {"b", "c"}, {"c", "d"}}, "a", "d", "a b c d"},
        {"a fork whose branch is the end",
         {{"a", "b,e"}, {"b", "c"}, {"c", "e"}, {"e", "f"}},
         "a",
         "e",
         "a e"},
        {"a fork into a dead end and the end",
         {{"a", "x,b"}, {"b", "c"}, {"c", "end"}},
         "a",
         "end",
         "a b c end"},
        {"round a loop", {{"a", "b"}, {"b", "c"}, {"c", "a,d"}}, "a", "d", "a b c d"},
        {"the shorter of two", {{"a", "b,c"}, {"b", "d"}, {"d", "e"}, {"c", "e"}}, "a", "e", "a c e"},
        {"a tie keeps the earlier successor", {{"a", "b,c"}, {"b", "d"}, {"c", "d"}}, "a", "d", "a b d"},
        {"unreachable", {{"a", "b"}, {"b", "a"}, {"c", "d"}}, "a", "d", ""},
        {"start is the end", {{"a", "b"}}, "a", "a", "a"},
        {"a self loop", {{"a", "a,b"}, {"b", "c"}}, "a", "c", "a b c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Graph(c.links);
        EXPECT_EQ(Names(CheckpointRoute::Find(T(c.start), T(c.end))), c.route);
        // The cases use the same names again. Without emptying the map, Node would return
        // checkpoints that were destroyed with the case before.
        for (auto& [name, node] : nodes) Object::Destroy(&node->gameObject());
        nodes.clear();
        world.Step();
    }
}

TEST_F(Routes, ASearchInSlicesVisitsEachCheckpointOnce) {
    // A ladder: two parallel chains of 200 with rungs both ways every step; the end at the far corner.
    std::vector<std::pair<std::string, std::string>> links;
    // Only steps 0 to 199 get links of their own; l200 and r200 are made as targets. That gives 2
    // x 201 = 402 checkpoints, the most a search may visit if it takes none twice.
    for (int i = 0; i < 200; ++i) {
        const std::string l = "l" + std::to_string(i), r = "r" + std::to_string(i);
        links.push_back({l, "l" + std::to_string(i + 1) + "," + r});
        links.push_back({r, "r" + std::to_string(i + 1) + "," + l});
    }
    Graph(links);
    CheckpointRoute search;
    search.Begin(T("l0"), T("r200"));
    // Counts only the calls that came back unfinished; the one that completes the search is not
    // included.
    int slices = 0;
    while (!search.Step(25)) ++slices;
    EXPECT_GT(slices, 5) << "spread over slices";
    EXPECT_TRUE(search.found());
    // Crossing at step k takes l0 to lk, which is k + 1 checkpoints, and rk to r200, which is 201
    // - k. That makes 202 wherever it crosses.
    EXPECT_EQ(search.route().size(), 202u) << "down one chain and across once";
    EXPECT_LE(search.visited(), 402u) << "no checkpoint twice";
}

TEST_F(Routes, ATaxiFollowsItsRouteAndStopsAtTheEnd) {
    Ground();
    // Start a, then a fork b / c; the route goes by c to the end e, which has a way on.
    CheckpointScript* a = Checkpoint("a", {0, 0, 30});
    CheckpointScript* b = Checkpoint("b", {-40, 0, 70});
    CheckpointScript* c = Checkpoint("c", {0, 0, 80});
    CheckpointScript* d = Checkpoint("d", {-40, 0, 130});
    CheckpointScript* e = Checkpoint("e", {0, 0, 130});
    CheckpointScript* f = Checkpoint("f", {0, 0, 200});
    Link(a, {b, c});
    Link(b, {d});
    Link(d, {e});
    Link(c, {e});
    Link(e, {f});
    CarAIController* car = Car({0, 0, 0}, 0, a, 30);
    car->taxiMode = true;
    auto* taxi = car->AddComponent<TaxiScript>();
    taxi->startCheckpoint = &a->transform();
    taxi->endCheckpoint = &e->transform();
    // Runs the search to its end within the call, so the route can be read on the next line
    // without a step.
    taxi->ComputeRoute();
    ASSERT_FALSE(taxi->searching());
    // The route is a, c, e. Going by b and d would also arrive, but with four checkpoints.
    ASSERT_EQ(taxi->bestRoute.size(), 3u);
    std::vector<std::string> passed;
    // Goes on for all 2400 steps instead of stopping at e, so a taxi that took the way on to f
    // would add a fourth name to the list.
    for (int i = 0; i < 60 * 40; ++i) {
        world.Step();
        const std::string next = car->nextCheckpoint->gameObject().name;
        if (passed.empty() || passed.back() != next) passed.push_back(next);
    }
    EXPECT_EQ(passed, (std::vector<std::string>{"a", "c", "e"}));
    EXPECT_EQ(car->speedLimit, 0);
    EXPECT_EQ(car->kmh, 0);
    EXPECT_LT(Vector3::Distance(car->transform().position(), e->transform().position()), 6.0f)
        << "stopped at e";
    // Taxi mode was switched on before the component's first frame, so the taxi has nothing to
    // complain about.
    EXPECT_EQ(world.log().Count("Make sure", LogLevel::Warning), 0u);
}

TEST_F(Routes, ATaxiCheckpointWithoutARouteOrOffTheRouteHandsOverAsItShould) {
    CheckpointScript* a = Checkpoint("a", {0, 0, 0});
    CheckpointScript* b = Checkpoint("b", {0, 0, 50});
    CheckpointScript* off = Checkpoint("off", {50, 0, 0});
    Link(a, {b});
    Link(off, {a});
    CarAIController* car = Car({0, 0, -80}, 0, off, 30);
    car->taxiMode = true;
    // The car is in taxi mode but has nothing to ask for a route. It must not fall back on the
    // ordinary successor, which would be a.
    off->OnTriggerEnter(*BodyOf(car));
    EXPECT_EQ(car->nextCheckpoint.get(), &off->transform()) << "without a TaxiScript: unchanged";
    auto* taxi = car->AddComponent<TaxiScript>();
    off->OnTriggerEnter(*BodyOf(car));
    EXPECT_EQ(car->nextCheckpoint.get(), &off->transform()) << "before a route exists: unchanged";
    taxi->startCheckpoint = &a->transform();
    taxi->endCheckpoint = &b->transform();
    taxi->ComputeRoute();
    off->OnTriggerEnter(*BodyOf(car));
    // This checkpoint is not part of the route a, b, so the car is led to where the route begins.
    EXPECT_EQ(car->nextCheckpoint.get(), &a->transform()) << "off the route: to its first checkpoint";
    a->OnTriggerEnter(*BodyOf(car));
    EXPECT_EQ(car->nextCheckpoint.get(), &b->transform());
    b->OnTriggerEnter(*BodyOf(car));
    // The end of the route gives the car no further checkpoint to aim for but a limit of 0, which
    // is what brings it to a stand.
    EXPECT_EQ(car->speedLimit, 0);
}

TEST_F(Routes, ATaxiSaysWhatItLacksOnItsFirstFrameAndWhenNoRouteExists) {
    auto* alone = world.Create("Alone")->AddComponent<TaxiScript>();
    (void)alone;
    CarAIController* car = Car({0, 0, 0}, 0, nullptr);
    // Both switches are off before the first frame, so each has to produce its own warning, in the
    // order listed below.
    car->taxiMode = false;
    car->CheckPointSearch = false;
    auto* taxi = car->AddComponent<TaxiScript>();
    world.Step();
    EXPECT_EQ(world.log().Count("The game object Alone does not contain the CarAIController script.",
                                LogLevel::Error),
              1u);
    std::vector<std::string> warnings;
    // Keeps only messages that begin with "Make sure", so that other warnings in the log do not
    // upset the exact comparison.
    for (const std::string& m : world.log().Messages(LogLevel::Warning))
        if (m.rfind("Make sure", 0) == 0) warnings.push_back(m);
    EXPECT_EQ(warnings,
              (std::vector<std::string>{
                  "Make sure to turn on the taxi mode form CarAIController in order for the car to "
                  "follow the path.",
                  "Make sure to turn on the CheckPointSearch form CarAIController in order for the car "
                  "to follow the path."}));
    // Two chains with no link between them, so d cannot be reached from a. The route must then
    // stay empty and the warning must name both ends.
    Graph({{"a", "b"}, {"c", "d"}});
    taxi->startCheckpoint = T("a");
    taxi->endCheckpoint = T("d");
    taxi->ComputeRoute();
    EXPECT_TRUE(taxi->bestRoute.empty());
    EXPECT_EQ(world.log().Count("finds no route from 'a' to 'd'", LogLevel::Warning), 1u);
}

}  // namespace
}  // namespace ruzo::test
