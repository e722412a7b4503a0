#pragma once
// Reading a scenario file. Every key is optional and takes its default (Scenario.h,
// assets/scenarios/README.md); an unknown key, a wrong type or a value out of range is an error that names
// the key, e.g. "max.units.*.duration: expected a non-negative number or null". A key given twice in one
// object is an error naming it ("prefs.GameCash: duplicate key"), and so is nesting deeper than
// engine::JsonText::kMaxDepth levels. Parsing takes time linear in the size of the file; LoadScenario reads
// only a regular file of at most 16 MiB. On error `out` is left unchanged. Never throws.

#include <string>
#include <string_view>

#include "platform/Scenario.h"

namespace platform {

// The scenario used when none is given on the command line.
inline constexpr const char* kDefaultScenarioPath = "assets/scenarios/default.json";

bool ParseScenario(std::string_view text, Scenario& out, std::string& error);
bool LoadScenario(const std::string& path, Scenario& out, std::string& error);

// "2026-12-25T10:00:00Z", "2026-12-25T11:00:00+01:00" (fractions of seconds are dropped) to seconds since
// 1970-01-01 UTC. False for anything else.
bool ParseIsoInstant(std::string_view text, std::int64_t& unixSeconds);

}  // namespace platform
