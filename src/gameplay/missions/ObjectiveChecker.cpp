/*
 * Turns trigger contacts and direct calls into progress reports to the ObjectiveManager. Collected
 * and Killed share CountOnce, which lets a checker count a single time per round, while Go, Time
 * and Speak reports can repeat. For Time, the trigger callbacks only keep a flag that Update
 * polls. ResetForNewRound makes a used checker ready again.
 */
#include "gameplay/missions/ObjectiveChecker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/missions/ObjectiveManager.h"
#include "gameplay/missions/ObjectiveSave.h"
#include "gameplay/vehicles/KeyScript.h"

namespace MetroSandbox {

void ObjectiveChecker::Awake() {
    // The manager has to be published before this runs, because this class tries to register only
    // here.
    if (ObjectiveManager* manager = ObjectiveManager::instance.get()) manager->RegisterChecker(*this);
}

bool ObjectiveChecker::IsPlayer(const engine::Collider& other) {
    const engine::GameObject* object = &other.gameObject();
    const engine::GameObject* body = nullptr;
    if (const engine::Rigidbody* rb = other.attachedRigidbody()) body = &rb->gameObject();
    auto tagged = [](const engine::GameObject* go) {
        return go && (go->CompareTag("Player") || go->CompareTag("Car"));
    };
    if (tagged(object) || tagged(body)) return true;
    const GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    const engine::GameObject* current = hud ? hud->CurrentPlayer.get() : nullptr;
    // The test for null comes first: with no current player and no rigid body both pointers are
    // null, and comparing them alone would accept any collider.
    return current && (current == object || current == body);
}

void ObjectiveChecker::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    // This runs for every kind of checker; CountOnce ignores those that are not Count.
    Collected();
    if (Name == kKeyName)
        if (KeyScript* key = GetComponent<KeyScript>()) key->GrabIt();
    if (Name == kLevelCarName) {
        ObjectiveSave save = ObjectiveSave::Load();
        if (save.CarMission == 0) {
            // Collected may just have hidden this object, and an inactive object cannot host the
            // coroutine, hence the check that it is active.
            if (ObjectiveManager* manager = ObjectiveManager::instance.get())
                if (gameObject().activeInHierarchy()) StartCoroutine(manager->ObjectiveDone(nullptr));
            save.CarMission = 1;
            save.Save();
        }
    }
    if (objectiveType == ObjectiveType::Time) {
        isTriggeringWithPlayer = true;
    } else if (objectiveType == ObjectiveType::Go) {
        if (ObjectiveManager* manager = ObjectiveManager::instance.get())
            manager->CheckObjectiveStatus(Name, ObjectiveType::Go);
    }
}

void ObjectiveChecker::OnTriggerExit(engine::Collider& other) {
    if (IsPlayer(other)) isTriggeringWithPlayer = false;
}

void ObjectiveChecker::Update() {
    if (objectiveType != ObjectiveType::Time || !isTriggeringWithPlayer) return;
    const float now = static_cast<float>(engine::Time::time);
    // With the last report at 12.0, a frame at 13.0 is still too early and one at 13.02 reports.
    // The time is then set to now, so a long frame yields one report and no catching up.
    if (!(now > LastTimeCheck + 1.0f)) return;
    LastTimeCheck = now;
    if (ObjectiveManager* manager = ObjectiveManager::instance.get())
        manager->CheckObjectiveStatus(Name, ObjectiveType::Time);
}

void ObjectiveChecker::CountOnce(ObjectiveType type) {
    if (objectiveType != type || isCompleted) return;
    isCompleted = true;  // before the report: nothing the report sets off can count this checker twice
    ObjectiveManager* manager = ObjectiveManager::instance.get();
    if (!manager || !manager->CheckObjectiveStatus(Name, type)) {
        // Not counted (another objective is current): the checker stays ready and keeps its object, so the
        // item can still count when its objective comes up.
        isCompleted = false;
        return;
    }
    if (isDestroy) engine::Object::Destroy(&gameObject());
    if (isLevelitem) {
        // Remembers that the count hid the object, so that a reset does not show one that was
        // hidden for another reason.
        hidByCount_ = true;
        gameObject().SetActive(false);
    }
}

void ObjectiveChecker::ResetForNewRound() {
    isCompleted = false;
    isTriggeringWithPlayer = false;
    if (!hidByCount_) return;
    hidByCount_ = false;
    // With isDestroy also set, the object may be gone by the time the chain restarts, and only a
    // surviving one is shown.
    if (!isDestroyed()) gameObject().SetActive(true);
}

void ObjectiveChecker::Collected() {
    CountOnce(ObjectiveType::Count);
}

void ObjectiveChecker::Killed() {
    CountOnce(ObjectiveType::Kill);
}

// isCompleted is not consulted, so each conversation reports again.
void ObjectiveChecker::Speak() {
    if (objectiveType != ObjectiveType::Speak) return;
    if (ObjectiveManager* manager = ObjectiveManager::instance.get())
        manager->CheckObjectiveStatus(Name, ObjectiveType::Speak);
}

}  // namespace MetroSandbox
