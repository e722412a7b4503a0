#include "engine/input/Cursor.h"

namespace engine {

bool Cursor::visible = true;
CursorLockMode Cursor::lockState = CursorLockMode::None;

}  // namespace engine
