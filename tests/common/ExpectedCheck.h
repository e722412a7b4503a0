#pragma once
// ExpectedCheck: declares that the code run while it exists makes a misuse check fail (engine/core/Check.h),
// as a test of the refusal does. Every test executable fails the running test on a check that no live
// ExpectedCheck matches (TestMain.cpp), so misuse found by a test is a failure, not a log line.
//
//   {
//       ExpectedCheck expected("already destroyed");
//       Object::Destroy(deadObject);
//   }   // fails the test here unless exactly one check whose message contains the text failed meanwhile
//
// A check matches the innermost live expectation whose text it contains. Thread-safe.

#include <cstddef>
#include <string>

#include "engine/core/Check.h"

namespace ruzo::test {

class ExpectedCheck {
public:
    // `times` is how many matching failures the scope expects (exactly).
    explicit ExpectedCheck(std::string fragment, std::size_t times = 1);
    ~ExpectedCheck();
    ExpectedCheck(const ExpectedCheck&) = delete;
    ExpectedCheck& operator=(const ExpectedCheck&) = delete;

    std::size_t seen() const;

    // The handler the test main installs: swallows a failure that a live expectation matches, fails the
    // running test on any other.
    static void Handle(const engine::CheckFailure& failure);

private:
    std::string fragment_;
    std::size_t times_;
    std::size_t seen_ = 0;
};

}  // namespace ruzo::test
