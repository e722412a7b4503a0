#include "gameplay/missions/ObjectiveManager.h"

#include "engine/log/Debug.h"

namespace MetroSandbox {

engine::Ref<ObjectiveManager> ObjectiveManager::instance;

void ObjectiveManager::Awake() {
    instance = this;
}

bool ObjectiveManager::CheckObjectiveStatus(const std::string& objectName, ObjectiveType type) {
    reports_.push_back({objectName, type});
    engine::Debug::Log("ObjectiveManager: progress report from '" + objectName + "'");
    return false;
}

void ObjectiveManager::RemoveTarget() {}

}  // namespace MetroSandbox
