#pragma once
// CityChecks: the cross-checks of a city read by CityLoader (ids, references, places), turning broken
// references into an error and misplaced items into warnings and skips. Private to content/city.

#include <string>

#include "content/city/CityData.h"

namespace content {

class CityChecks {
public:
    // False with `error` for a city that cannot be built; skipped items are removed from `city` and told in
    // city.warnings.
    static bool Run(CityData& city, std::string& error);
};

}  // namespace content
