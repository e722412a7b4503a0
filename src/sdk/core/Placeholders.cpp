/*
 * Labels a placement by its name, or by its decimal number when it has none.
 */
#include "sdk/core/Placeholders.h"

#include <string>

std::string PlaceholderLabel(Placeholders placement) {
    if (auto name = PlaceholderName(placement)) return std::string(*name);
    return std::to_string(static_cast<std::int32_t>(placement));
}
