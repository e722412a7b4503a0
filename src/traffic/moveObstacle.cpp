/*
 * Scales each turn by frame time, keeping the pace independent of frame rate.
 */
#include "traffic/moveObstacle.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void moveObstacle::Update() {
    transform().Rotate(engine::Vector3::up(), speed * engine::Time::deltaTime);
}
