#include "engine/input/Cursor.h"

#include "engine/core/ResetHooks.h"

namespace engine {

bool Cursor::visible = true;
CursorLockMode Cursor::lockState = CursorLockMode::None;

// Back to the defaults between test worlds (engine/core/ResetHooks.h).
const ResetHooks::Registrar kResetHook("Cursor", [] {
    Cursor::visible = true;
    Cursor::lockState = CursorLockMode::None;
});

}  // namespace engine
