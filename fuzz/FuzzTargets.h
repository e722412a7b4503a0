#pragma once
// The fuzz targets: every reader of text or data that comes from outside the program, each as one function
// that takes the bytes and must neither crash, hang nor leak, whatever they are. The same table serves the
// libFuzzer driver (fuzz/FuzzMain.cpp, `make fuzz`) and the regression test that replays the inputs kept
// under tests/fuzz/cases/<name>/ in the normal and AddressSanitizer builds.
//
// Adding a reader is one entry in the table of FuzzTargets.cpp: its name, a function on the bytes, its seed
// files and whether the JSON parsing corpus seeds it too.

#include <span>
#include <string_view>

namespace fuzz_targets {

struct FuzzTarget {
    const char* name;
    void (*run)(std::string_view bytes);
    // Seed files or folders, relative to the project's root, separated by spaces (may be empty).
    const char* seeds;
    // Also seed with the public JSON parsing corpus (JSONTestSuite/test_parsing beside the project).
    bool jsonCorpus;
};

std::span<const FuzzTarget> Targets();
const FuzzTarget* Find(std::string_view name);

// Once per process before the first input: the engine log goes silent (a reader's warnings are expected and
// would only slow the run down) and text resources are read from the project's assets (`projectRoot`).
void Prepare(const char* projectRoot);

}  // namespace fuzz_targets
