/*
 * Holds the frame loop's clock values and can put them back to their start-up state.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

float Time::deltaTime = 0.0f;
float Time::unscaledDeltaTime = 0.0f;
float Time::smoothDeltaTime = 0.0f;
float Time::fixedDeltaTime = 0.02f;
float Time::timeScale = 1.0f;
float Time::maximumDeltaTime = 0.3333333f;
double Time::time = 0.0;
double Time::unscaledTime = 0.0;
double Time::realtimeSinceStartup = 0.0;
long Time::frameCount = 0;
float Time::fixedTime = 0.0f;
bool Time::inFixedTimeStep = false;

double Time::Realtime() {
    Engine* e = Engine::Current();
    if (!e) return realtimeSinceStartup;
    // With a virtual clock the stored frame value is returned, so calls within one frame agree.
    return e->clock().isReal() ? e->clock().Now() : realtimeSinceStartup;
}

// Repeats the initialisers above; a default changed in one place must be changed in the other.
void Time::Reset() {
    deltaTime = 0.0f;
    unscaledDeltaTime = 0.0f;
    smoothDeltaTime = 0.0f;
    fixedDeltaTime = 0.02f;
    timeScale = 1.0f;
    maximumDeltaTime = 0.3333333f;
    time = 0.0;
    unscaledTime = 0.0;
    realtimeSinceStartup = 0.0;
    frameCount = 0;
    fixedTime = 0.0f;
    inFixedTimeStep = false;
}

}  // namespace engine
