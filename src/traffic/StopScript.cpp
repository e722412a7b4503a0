#include "traffic/StopScript.h"

#include "traffic/CarAIController.h"

void StopScript::FixedUpdate() {
    // Runs before the step's physics; the contacts after it count the cars inside afresh.
    priority = 0;
}

// A car that has just entered is inside the volume too: it is counted and held from its first step there, so
// that it starts braking at the line rather than one step later.
void StopScript::OnTriggerEnter(engine::Collider& other) {
    Hold(other);
}

void StopScript::OnTriggerStay(engine::Collider& other) {
    Hold(other);
}

void StopScript::Hold(engine::Collider& other) {
    CarAIController* car = CarAIController::Of(other);
    if (!car) return;
    ++priority;
    if (car->objectDetected) return;  // it brakes for what it sees; the line leaves it alone
    if (stop) {
        car->SetSpeed(0);
        car->CheckPointSearch = false;
        car->SetHeldByStopLine(true);
    } else {
        car->SetSpeed(car->speedLimit);
        car->CheckPointSearch = true;
        car->SetHeldByStopLine(false);
    }
}

void StopScript::OnTriggerExit(engine::Collider& other) {
    CarAIController* car = CarAIController::Of(other);
    if (!car) return;
    car->SetSpeed(car->speedLimit);
    car->CheckPointSearch = true;
    car->SetHeldByStopLine(false);
}
