#include "gameplay/missions/ObjectiveChecker.h"

#include "engine/core/GameObject.h"
#include "gameplay/missions/ObjectiveManager.h"

namespace MetroSandbox {

void ObjectiveChecker::Collected() {
    if (objectiveType != ObjectiveType::Count || isCompleted) return;
    isCompleted = true;
    if (ObjectiveManager* manager = ObjectiveManager::instance.get())
        manager->CheckObjectiveStatus(Name, ObjectiveType::Count);
    if (isDestroy) engine::Object::Destroy(&gameObject());
    if (isLevelitem) gameObject().SetActive(false);
}

}  // namespace MetroSandbox
