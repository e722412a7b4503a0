#pragma once
// The look of an immediate-mode GUI element in one state (only the normal state is drawn by the model).

#include <string>

#include "engine/math/Color.h"

namespace engine {

struct GUIStyleState {
    Color textColor = Color::white();
    // Name of a background texture; empty for none.
    std::string background;
};

}  // namespace engine
