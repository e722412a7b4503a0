/*
 * Calls the configured actions in list order and skips empty ones.
 */
#include "frontend/EnableDisable.h"

void EnableDisable::OnEnable() {
    for (const auto& action : On_Enable)
        if (action) action();
}

void EnableDisable::OnDisable() {
    for (const auto& action : On_Disable)
        if (action) action();
}
