#pragma once
// Status: what an enemy (MeleeEnemyController, ShooterEnemyController) is doing. The values are stable: they
// are part of the enemies' scene data and of the report.

#include <cstdint>

namespace MetroSandbox {

enum class Status : std::int32_t {
    Hitting = 0,    // engaged: turning to the target and attacking
    Escaping = 1,   // running to a patrol point
    Moving = 2,     // walking to a patrol point
    Died = 3,       //
    Realizing = 4,  // noticing the player
    Idle = 5,
};

// The member name ("Hitting", ...); "Unknown" for a value outside the enumeration.
inline const char* StatusName(Status status) {
    switch (status) {
        case Status::Hitting:
            return "Hitting";
        case Status::Escaping:
            return "Escaping";
        case Status::Moving:
            return "Moving";
        case Status::Died:
            return "Died";
        case Status::Realizing:
            return "Realizing";
        case Status::Idle:
            return "Idle";
    }
    return "Unknown";
}

}  // namespace MetroSandbox
