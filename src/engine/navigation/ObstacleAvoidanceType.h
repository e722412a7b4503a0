#pragma once

namespace engine {

// How carefully an agent steers around other agents and obstacles: none, or one of four sampling qualities
// (better quality samples more velocities each frame and costs more time).
enum class ObstacleAvoidanceType {
    NoObstacleAvoidance = 0,
    LowQualityObstacleAvoidance = 1,
    MedQualityObstacleAvoidance = 2,
    GoodQualityObstacleAvoidance = 3,
    HighQualityObstacleAvoidance = 4,
};

}  // namespace engine
