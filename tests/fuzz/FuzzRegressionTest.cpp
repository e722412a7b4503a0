// Every input that fuzzing found and kept (tests/fuzz/cases/<target>/<file>) is replayed through its target:
// each once crashed, hung or leaked a reader, and must not again. A target with no kept input is skipped.
// The sanitizer build runs the same replay, which is where a memory fault shows.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzTargets.h"
#include "engine/log/Debug.h"

namespace {

namespace fs = std::filesystem;

class FuzzRegression : public ::testing::TestWithParam<fuzz_targets::FuzzTarget> {};

TEST_P(FuzzRegression, KeptInputsReadWithoutFault) {
    const fs::path folder = fs::path(RUZO_SOURCE_DIR) / "tests" / "fuzz" / "cases" / GetParam().name;
    std::vector<fs::path> inputs;
    std::error_code ec;
    if (fs::is_directory(folder, ec)) {
        for (const auto& entry : fs::directory_iterator(folder, ec))
            if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
    if (inputs.empty()) GTEST_SKIP() << "no kept fuzz inputs for " << GetParam().name;

    fuzz_targets::Prepare(RUZO_SOURCE_DIR);
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.filename().string());
        std::ifstream in(input, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        GetParam().run(bytes);  // a kept hang that came back would stop at the test's time-out
    }
    engine::Debug::Reset();
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegression,
                         ::testing::ValuesIn(fuzz_targets::Targets().begin(), fuzz_targets::Targets().end()),
                         [](const auto& target) { return std::string(target.param.name); });

}  // namespace
