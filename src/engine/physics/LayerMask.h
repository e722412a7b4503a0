#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// A bit mask of the 32 layers (bit n = layer n), with the process-wide table of layer names. Default names:
// 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI"; the others are unnamed until set.
struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}
    constexpr operator int() const { return value; }

    // Layer number of a name, or -1 for an unknown (or empty) name.
    static int NameToLayer(std::string_view name);
    // Name of a layer, empty when unnamed or out of 0..31.
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names are skipped with a warning in the log.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <class... S>
    static int GetMask(const S&... names) {
        return GetMask({std::string_view(names)...});
    }
    // Names (or, with an empty name, unnames) a layer; out of range is refused (logged).
    static void SetLayerName(int layer, std::string name);
    // Back to the default names (tests).
    static void ResetNames();
};

}  // namespace engine
