#include "gameplay/player/SimpleJoystick.h"

namespace MetroSandbox {

engine::Ref<SimpleJoystick> SimpleJoystick::Instance;

}  // namespace MetroSandbox
