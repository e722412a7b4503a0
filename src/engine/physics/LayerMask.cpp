/*
 * Keeps one process-wide table of 32 layer names and converts between names, layer numbers and bit
 * masks. All access goes through Names(), which fills in the defaults on first use; a reset hook
 * registered at the end restores them.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/core/ResetHooks.h"
#include "engine/log/Debug.h"

namespace engine {

namespace {

// These defaults are repeated in ResetNames, so a change must be made in both places.
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this check an empty name would match the first
    // of them, layer 3 by default.
    if (name.empty()) return -1;
    const auto& names = Names();
    // If two layers share a name, the lower number wins.
    for (int i = 0; i < 32; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return Names()[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        if (layer < 0) {
            Debug::LogWarning("LayerMask: unknown layer name '" + std::string(n) + "' ignored");
            continue;
        }
        // The shift is unsigned so that layer 31 works too. "Water" and "UI" give 16 | 32 = 48.
        mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= 32) {
        Debug::LogError("LayerMask: layer " + std::to_string(layer) + " is out of 0..31; name not set");
        return;
    }
    Names()[layer] = std::move(name);
}

void LayerMask::ResetNames() {
    auto& n = Names();
    n.fill(std::string());
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
}

// Back to the defaults between test worlds (engine/core/ResetHooks.h).
const ResetHooks::Registrar kResetHook("LayerMask", &LayerMask::ResetNames);

}  // namespace engine
