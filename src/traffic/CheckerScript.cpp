#include "traffic/CheckerScript.h"

#include "traffic/StopScript.h"

void CheckerScript::FixedUpdate() {
    // A car destroyed (or switched off) inside raises no exit: let the lines open once nothing is left.
    if (closed_ && !occupants_.Occupied()) SetLines(false);
}

void CheckerScript::OnTriggerEnter(engine::Collider& other) {
    if (!occupants_.Enter(other)) return;
    SetLines(true);
}

void CheckerScript::OnTriggerExit(engine::Collider& other) {
    if (!occupants_.Exit(other)) return;
    if (!occupants_.Occupied()) SetLines(false);
}

void CheckerScript::SetLines(bool stop) {
    closed_ = stop;
    for (const auto& line : stopScripts)
        if (StopScript* s = line.get()) s->stop = stop;
}
