// A race against the clock on the fixture's chain: started by its scene event, it counts down in the
// objective panel, reports a lost race once per lapse and starts the clock again, and ends once the
// objective is done.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MissionsFixture.h"
#include "engine/ui/Text.h"
#include "gameplay/missions/TimedRun.h"

namespace ruzo::test {
namespace {

using MetroSandbox::ObjectiveType;

class TimedRunTest : public MissionsTest {
protected:
    TimedRunTest() {
        {
            engine::Engine::ConstructionScope batch;
            run = gw.world.Create("Race")->AddComponent<MetroSandbox::TimedRun>();
            run->seconds = 3.0f;
        }
        gw.world.Step();
    }
    std::string Clock() const {
        return manager->Text_ObjectiveCountDown ? manager->Text_ObjectiveCountDown->text : std::string("?");
    }
    int Fails() const {
        int n = 0;
        for (const std::string& e : TimelineEvents()) n += e.rfind("fail", 0) == 0 ? 1 : 0;
        return n;
    }

    MetroSandbox::TimedRun* run = nullptr;
};

TEST_F(TimedRunTest, CountsDownFailsOncePerLapseAndStartsAgain) {
    engine::GameObject::Find("Race")->SendMessage("StartRun");
    EXPECT_TRUE(run->running());
    EXPECT_EQ(Clock(), "0:03");
    gw.world.StepSeconds(1.5);
    EXPECT_EQ(Clock(), "0:02");
    EXPECT_EQ(Fails(), 0);
    gw.world.StepSeconds(1.6);  // past the three seconds
    EXPECT_EQ(Fails(), 1);
    EXPECT_EQ(run->failures(), 1);
    EXPECT_TRUE(run->running()) << "the race can be tried again";
    EXPECT_EQ(Clock(), "0:03");
    gw.world.StepSeconds(3.1);
    EXPECT_EQ(Fails(), 2);
    EXPECT_EQ(manager->CurrentObjectiveIndex, 0) << "a lost race does not move the chain";
}

TEST_F(TimedRunTest, EndsWhenTheObjectiveIsDoneOrWhenStopped) {
    run->StartRun();
    manager->CheckObjectiveStatus("Key", ObjectiveType::Count);
    gw.world.StepSeconds(4.0);
    EXPECT_FALSE(run->running());
    EXPECT_EQ(Fails(), 0);

    manager->Claim();
    gw.world.Step();
    run->StartRun();
    engine::GameObject::Find("Race")->SendMessage("StopRun");
    gw.world.StepSeconds(4.0);
    EXPECT_FALSE(run->running());
    EXPECT_EQ(Fails(), 0);
}

}  // namespace
}  // namespace ruzo::test
