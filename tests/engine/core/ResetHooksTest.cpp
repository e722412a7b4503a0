// ResetHooks: registration, replacement by name, order, a throwing hook, and the test world running them.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "engine/core/ResetHooks.h"

using namespace engine;

namespace {

// Global because the hooks added below stay registered after their test, and later runs still
// write here.
std::vector<std::string> gCalls;
int gRegistrarRuns = 0;
const ResetHooks::Registrar kRegistrar("ResetHooksTest.static", [] { ++gRegistrarRuns; });

bool Registered(const std::string& name) {
    const auto names = ResetHooks::Names();
    // Exactly one is asked for, so a name that was added twice instead of replaced fails as well.
    return std::count(names.begin(), names.end(), name) == 1;
}

}  // namespace

TEST(ResetHooks, RunInOrderReplaceByNameAndSurviveAThrow) {
    ruzo::test::ScopedLogCapture capture;
    gCalls.clear();
    ResetHooks::Add("ResetHooksTest.a", [] { gCalls.push_back("a1"); });
    ResetHooks::Add("ResetHooksTest.bad", [] { throw std::runtime_error("stuck"); });
    ResetHooks::Add("ResetHooksTest.b", [] { gCalls.push_back("b"); });
    ResetHooks::Add("ResetHooksTest.a", [] { gCalls.push_back("a2"); });  // replaces, keeps its place
    ResetHooks::Add("ResetHooksTest.empty", nullptr);                     // ignored
    EXPECT_TRUE(Registered("ResetHooksTest.a"));
    EXPECT_FALSE(Registered("ResetHooksTest.empty"));

    ResetHooks::RunAll();
    // "a2" comes first because the replacement kept the place of "a1", and "b" is there because
    // the hook that threw before it did not stop the run.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a2", "b"}));
    EXPECT_EQ(capture.sink().Count("'ResetHooksTest.bad' threw: stuck", LogLevel::Error), 1u);
    ResetHooks::Add("ResetHooksTest.bad", [] {});  // leave nothing that logs to later tests
}

TEST(ResetHooks, TheTestWorldRunsThemWhenCreatedAndDestroyed) {
    EXPECT_TRUE(Registered("ResetHooksTest.static"));  // a static registrar, before main
    // Compared as a difference, because other test worlds in the same process run this hook too.
    const int before = gRegistrarRuns;
    {
        // Creating the world runs the hooks once and leaving the block runs them again, which
        // gives the two extra runs.
        ruzo::test::TestWorld world;
        EXPECT_EQ(gRegistrarRuns, before + 1);
    }
    EXPECT_EQ(gRegistrarRuns, before + 2);
}
