#pragma once
// The two control schemes of the gameplay scene. Keyboard and mouse input is acted on only under
// KeyboardMouse, the on-screen controls only under Mobile; GameManager::Instance holds the active one.

namespace MetroSandbox {

enum class ControllerType { KeyboardMouse = 0, Mobile = 1 };

}  // namespace MetroSandbox
