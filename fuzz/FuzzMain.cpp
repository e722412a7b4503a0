// The libFuzzer driver of every target in FuzzTargets.cpp: RUZO_FUZZ_TARGET names the target to run;
// RUZO_FUZZ_LIST=1 prints the table (name, JSON corpus flag, seeds), one target a line, and exits.
// scripts/fuzz (`make fuzz`) runs each target in turn.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "FuzzTargets.h"

namespace {
const fuzz_targets::FuzzTarget* target = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (std::getenv("RUZO_FUZZ_LIST") != nullptr) {
        for (const auto& t : fuzz_targets::Targets())
            std::printf("%s\t%d\t%s\n", t.name, t.jsonCorpus ? 1 : 0, t.seeds);
        std::exit(0);
    }
    const char* name = std::getenv("RUZO_FUZZ_TARGET");
    target = name != nullptr ? fuzz_targets::Find(name) : nullptr;
    if (target == nullptr) {
        std::fprintf(stderr, "ruzo_fuzz: set RUZO_FUZZ_TARGET to one of:");
        for (const auto& t : fuzz_targets::Targets()) std::fprintf(stderr, " %s", t.name);
        std::fprintf(stderr, "\n");
        std::exit(2);
    }
    fuzz_targets::Prepare(RUZO_SOURCE_DIR);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    target->run(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
