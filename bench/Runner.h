#pragma once
// `ruzo bench NAME [--json FILE]`: runs one suite (or "all") and prints its figures.

#include <string>
#include <vector>

namespace bench {

// Names accepted by RunSuite besides "all".
std::vector<std::string> SuiteNames();

// Runs the suite, prints "<figure>: <value> <unit>" lines to stdout and, when jsonPath is not empty, writes
// the figures as one JSON object. Returns 0, or 2 for an unknown suite name, 1 when the JSON file cannot be
// written.
int RunSuite(const std::string& name, const std::string& jsonPath);

}  // namespace bench
