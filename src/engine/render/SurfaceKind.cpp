/*
 * Translates between surface kinds and their words through one table, so that printing and parsing
 * agree.
 */
#include "engine/render/SurfaceKind.h"

#include <array>
#include <cctype>

namespace engine {

namespace {

// Indexed by the enumerator's value, so the order must match the enum: entry 5, "building", is
// SurfaceKind::Building.
constexpr std::array<std::string_view, kSurfaceKindCount> kNames{"plain", "road",     "sidewalk", "grass",
                                                                 "water", "building", "glass",    "emissive"};

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    // Equal lengths make b[i] valid for each index of a.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::string_view SurfaceKindName(SurfaceKind kind) {
    const int i = static_cast<int>(kind);
    // A value cast from outside 0..7 gets "plain" instead of reading past the table.
    return i >= 0 && i < kSurfaceKindCount ? kNames[static_cast<std::size_t>(i)] : kNames[0];
}

bool ParseSurfaceKind(std::string_view name, SurfaceKind& out) {
    for (int i = 0; i < kSurfaceKindCount; ++i) {
        if (EqualIgnoringCase(name, kNames[static_cast<std::size_t>(i)])) {
            out = static_cast<SurfaceKind>(i);
            return true;
        }
    }
    // No match leaves `out` as the caller set it.
    return false;
}

}  // namespace engine
