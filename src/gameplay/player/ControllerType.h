#pragma once
// The two control schemes of the gameplay scene. Keyboard and mouse input is acted on only under
// KeyboardMouse, the on-screen controls only under Mobile; GameManager::Instance holds the active one.
//
// The scheme a player chose (`ruzo play --controls mobile|desktop`, likewise for autoplay) is kept in the
// preference store under "ControllerType" (0 keyboard and mouse, 1 mobile), and the gameplay scenes build
// their GameManager with it, so the choice holds for later runs until another is made. Main thread only.

#include <optional>
#include <string_view>

namespace MetroSandbox {

enum class ControllerType { KeyboardMouse = 0, Mobile = 1 };

inline constexpr const char* kControllerTypeKey = "ControllerType";

// The stored choice; keyboard and mouse when none is stored, and (with a warning) when the stored value is
// neither scheme.
ControllerType StoredControllerType();
// Stores the choice and saves the store.
void StoreControllerType(ControllerType type);
// "desktop" (keyboard and mouse) or "mobile"; nullopt for anything else.
std::optional<ControllerType> ParseControlScheme(std::string_view name);
std::string_view ControlSchemeName(ControllerType type);

}  // namespace MetroSandbox
