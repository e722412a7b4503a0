// The main of every test executable: GoogleTest's, plus the misuse-check handler, so that a check failing
// in any test fails that test unless the test declared it (ExpectedCheck.h).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ExpectedCheck.h"
#include "engine/core/Check.h"

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    engine::SetCheckHandler(&ruzo::test::ExpectedCheck::Handle);
    return RUN_ALL_TESTS();
}
