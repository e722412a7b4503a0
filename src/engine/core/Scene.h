#pragma once
// Scene: a set of GameObjects built together, plus typed services of engine subsystems (the physics world
// of the scene, say).
//
// Ownership: the Engine owns its scenes; a scene owns its objects and services. Objects are destroyed before
// the services when a scene unloads, so components may use their scene's services in OnDestroy. An unloaded
// scene (empty, isLoaded false) is freed at the end of the frame that unloaded it, so a Scene* or Scene& is
// for use within a frame; across frames name a scene by its name or build index. Main-thread only.

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene(std::string sceneName, int index);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    std::string name;
    int buildIndex = -1;    // -1 for scenes not registered with SceneManager
    bool isLoaded = false;  // engine-maintained

    // A new active root object in this scene (see GameObject::Create).
    GameObject* CreateGameObject(std::string objectName);
    // The live objects without a parent, in sibling order: creation order (an object unparented comes last)
    // unless changed with Transform::SetSiblingIndex.
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const { return static_cast<int>(GetRootGameObjects().size()); }
    // Every live object of the scene (roots and children), in creation order but for roots moved by sibling
    // changes.
    std::vector<GameObject*> GetAllGameObjects() const;

    // The scene's service of type T, created on first use (T(Scene&) when it has that constructor, else
    // T()) and destroyed with the scene's contents.
    template <class T>
    T& Service();
    // The service if it exists, else nullptr.
    template <class T>
    T* FindService() const;

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;

    struct ServiceBase {
        virtual ~ServiceBase() = default;
    };
    template <class T>
    struct ServiceHolder : ServiceBase {
        template <class... A>
        explicit ServiceHolder(A&&... args) : value(std::forward<A>(args)...) {}
        T value;
    };

    void Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject* object);
    void ClearServices();

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::unordered_map<std::type_index, std::unique_ptr<ServiceBase>> services_;
    std::vector<std::type_index> serviceOrder_;  // destroyed in reverse creation order
};

template <class T>
T& Scene::Service() {
    auto it = services_.find(std::type_index(typeid(T)));
    if (it != services_.end()) return static_cast<ServiceHolder<T>*>(it->second.get())->value;
    std::unique_ptr<ServiceBase> holder;
    if constexpr (std::is_constructible_v<T, Scene&>) {
        holder = std::make_unique<ServiceHolder<T>>(*this);
    } else {
        holder = std::make_unique<ServiceHolder<T>>();
    }
    T& value = static_cast<ServiceHolder<T>*>(holder.get())->value;
    services_.emplace(std::type_index(typeid(T)), std::move(holder));
    serviceOrder_.push_back(std::type_index(typeid(T)));
    return value;
}

template <class T>
T* Scene::FindService() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : &static_cast<ServiceHolder<T>*>(it->second.get())->value;
}

}  // namespace engine
