/*
 * Turns the control scheme into its stored integer and its command-line word and back, with
 * keyboard and mouse as the answer wherever the store gives no usable one.
 */
#include "gameplay/player/ControllerType.h"

#include <string>

#include "engine/log/Debug.h"
#include "engine/storage/PlayerPrefs.h"

namespace MetroSandbox {

ControllerType StoredControllerType() {
    using engine::PlayerPrefs;
    if (!PlayerPrefs::HasKey(kControllerTypeKey)) return ControllerType::KeyboardMouse;
    // The default -1 matches neither scheme, so if it comes back it leads to the warning instead
    // of passing for KeyboardMouse, which is 0.
    const int stored = PlayerPrefs::GetInt(kControllerTypeKey, -1);
    if (stored == static_cast<int>(ControllerType::KeyboardMouse)) return ControllerType::KeyboardMouse;
    if (stored == static_cast<int>(ControllerType::Mobile)) return ControllerType::Mobile;
    engine::Debug::LogWarning("Controls: the stored \"" + std::string(kControllerTypeKey) +
                              "\" is neither scheme; using keyboard and mouse");
    return ControllerType::KeyboardMouse;
}

void StoreControllerType(ControllerType type) {
    engine::PlayerPrefs::SetInt(kControllerTypeKey, static_cast<int>(type));
    engine::PlayerPrefs::Save();
}

std::optional<ControllerType> ParseControlScheme(std::string_view name) {
    // The match is exact: "Mobile" with a capital gives nullopt.
    if (name == "desktop") return ControllerType::KeyboardMouse;
    if (name == "mobile") return ControllerType::Mobile;
    return std::nullopt;
}

std::string_view ControlSchemeName(ControllerType type) {
    return type == ControllerType::Mobile ? "mobile" : "desktop";
}

}  // namespace MetroSandbox
