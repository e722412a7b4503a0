/*
 * Keeps a scene's objects in one ordered list and answers queries by walking it. New objects are
 * made by the running Engine, while Adopt and Release move ownership in and out of the list. The
 * queries also add the list's length to the Engine's visit counter.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"

namespace engine {

Scene::Scene(std::string sceneName, int index) : name(std::move(sceneName)), buildIndex(index) {}

Scene::~Scene() {
    // Members die in reverse order of declaration, which would take the services first, so the
    // objects are cleared by hand.
    objects_.clear();
    ClearServices();
}

GameObject* Scene::CreateGameObject(std::string objectName) {
    Engine* e = Engine::Current();
    if (!e) {
        Debug::LogError("Scene::CreateGameObject('" + objectName + "'): no running Engine");
        return nullptr;
    }
    return e->CreateObject(std::move(objectName), this);
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    if (Engine* e = Engine::Current()) e->walkVisits_ += objects_.size();
    std::vector<GameObject*> out;
    for (const auto& go : objects_)
        if (!go->isDestroyed() && !go->transform().parent()) out.push_back(go.get());
    return out;
}

std::vector<GameObject*> Scene::GetAllGameObjects() const {
    if (Engine* e = Engine::Current()) e->walkVisits_ += objects_.size();
    std::vector<GameObject*> out;
    for (const auto& go : objects_)
        if (!go->isDestroyed()) out.push_back(go.get());
    return out;
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    objects_.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == object; });
    if (it == objects_.end()) return nullptr;
    std::unique_ptr<GameObject> out = std::move(*it);
    // erase shifts the later objects down, so their order holds.
    objects_.erase(it);
    return out;
}

void Scene::ClearServices() {
    // A service whose constructor asks for another is recorded after it, so it is destroyed first.
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_.erase(*it);
    services_.clear();
    serviceOrder_.clear();
}

}  // namespace engine
