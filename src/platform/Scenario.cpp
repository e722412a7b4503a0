/*
 * Looks up the script for an ad unit id; an unlisted id gets the shared anyUnit script, never an
 * error.
 */
#include "platform/Scenario.h"

namespace platform {

const AdmobUnitScript& Scenario::Admob::Unit(const std::string& adUnitId) const {
    auto it = units.find(adUnitId);
    return it == units.end() ? anyUnit : it->second;
}

const MaxUnitScript& Scenario::Max::Unit(const std::string& adUnitId) const {
    auto it = units.find(adUnitId);
    return it == units.end() ? anyUnit : it->second;
}

}  // namespace platform
