/*
 * Keeps process-wide lists of scene registrations and load listeners, and turns load calls into
 * requests queued on the running Engine. A load call only checks that the scene is known;
 * StartLoading turns a registration into steps and a build, and NotifyLoaded tells the listeners.
 * Questions about loaded scenes are answered from the Engine, so without one they give null, zero
 * or, for the active scene, a placeholder.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"

namespace engine {
std::vector<SceneManager::Registration>& SceneManager::Registry() {
    // Created on first use and never deleted, so registering from a static initializer works and
    // no static destructor can find the list gone.
    static auto* registry = new std::vector<Registration>();
    return *registry;
}

static std::vector<std::pair<int, SceneManager::LoadedListener>>& Listeners() {
    static auto* listeners = new std::vector<std::pair<int, SceneManager::LoadedListener>>();
    return *listeners;
}

static int& NextListenerToken() {
    // Tokens are incremented before they are handed out, so the first is 1 and 0 can mean that
    // nothing was added.
    static int token = 0;
    return token;
}

void SceneManager::Register(std::string name, int buildIndex, Builder builder) {
    Add(Registration{std::move(name), buildIndex, std::move(builder), nullptr});
}

void SceneManager::RegisterStaged(std::string name, int buildIndex, StagedBuilder staged) {
    Add(Registration{std::move(name), buildIndex, nullptr, std::move(staged)});
}

// Checks the index against every other name before it changes anything, so a refused registration
// leaves an earlier one of the same name in place. With "City" at 3, "Harbor" at 3 is refused,
// while "City" at 3 again replaces the entry where it stands. Negative indices may be shared.
void SceneManager::Add(Registration registration) {
    auto& reg = Registry();
    for (auto& r : reg) {
        if (r.name != registration.name && registration.buildIndex >= 0 &&
            r.buildIndex == registration.buildIndex) {
            Debug::LogError("SceneManager::Register: build index " + std::to_string(registration.buildIndex) +
                            " of '" + registration.name + "' is taken by '" + r.name + "'; not registered");
            return;
        }
    }
    for (auto& r : reg) {
        if (r.name == registration.name) {
            r = std::move(registration);
            return;
        }
    }
    reg.push_back(std::move(registration));
}

std::shared_ptr<SceneLoading> SceneManager::StartLoading(const Registration& reg) {
    auto loading = std::make_shared<SceneLoading>();
    if (!reg.staged) {
        // The builder is copied, so replacing the registration later does not affect this load.
        loading->SetBuild(reg.builder);
        return loading;
    }
    try {
        reg.staged(*loading);
    } catch (const std::exception& e) {
        Debug::LogError("SceneManager: the staged builder of scene '" + reg.name + "' threw: " + e.what());
    } catch (...) {
        Debug::LogError("SceneManager: the staged builder of scene '" + reg.name + "' threw");
    }
    // After a throw this still returns whatever steps and build were declared before it.
    return loading;
}

bool SceneManager::IsRegistered(std::string_view name) {
    return FindRegistration(name) != nullptr;
}

int SceneManager::sceneCountInBuildSettings() {
    // Starting at -1 makes an empty registry give 0. Gaps count: indices 0 and 4 give 5.
    int highest = -1;
    for (auto& r : Registry()) highest = std::max(highest, r.buildIndex);
    return highest + 1;
}

// The pointer leads into the registry's vector, so it holds only until the next registration or
// Reset.
const SceneManager::Registration* SceneManager::FindRegistration(std::string_view name) {
    for (auto& r : Registry())
        if (r.name == name) return &r;
    return nullptr;
}

const SceneManager::Registration* SceneManager::FindRegistration(int buildIndex) {
    // Several scenes may share a negative index, so it identifies none of them.
    if (buildIndex < 0) return nullptr;
    for (auto& r : Registry())
        if (r.buildIndex == buildIndex) return &r;
    return nullptr;
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    Engine* e = Engine::Current();
    if (!e) {
        Debug::LogError("SceneManager::LoadScene: no running Engine");
        return;
    }
    if (!FindRegistration(name)) {
        Debug::LogError("SceneManager::LoadScene: scene '" + std::string(name) + "' is not registered");
        return;
    }
    // The request carries a copy of the name, not the registration pointer, which could dangle by
    // the time the queue is handled.
    e->QueueSceneLoad(Engine::SceneRequest{std::string(name), mode, nullptr, nullptr});
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    const Registration* reg = FindRegistration(buildIndex);
    if (!reg) {
        Debug::LogError("SceneManager::LoadScene: no scene has build index " + std::to_string(buildIndex));
        return;
    }
    LoadScene(std::string(reg->name), mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    Engine* e = Engine::Current();
    if (!e) {
        Debug::LogError("SceneManager::LoadSceneAsync: no running Engine");
        return nullptr;
    }
    if (!FindRegistration(name)) {
        Debug::LogError("SceneManager::LoadSceneAsync: scene '" + std::string(name) + "' is not registered");
        return nullptr;
    }
    // The caller and the queued request share this operation, so it lives on if either lets go.
    auto op = std::make_shared<AsyncOperation>();
    e->QueueSceneLoad(Engine::SceneRequest{std::string(name), mode, op, nullptr});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    const Registration* reg = FindRegistration(buildIndex);
    if (!reg) {
        Debug::LogError("SceneManager::LoadSceneAsync: no scene has build index " +
                        std::to_string(buildIndex));
        return nullptr;
    }
    return LoadSceneAsync(std::string(reg->name), mode);
}

Scene& SceneManager::GetActiveScene() {
    if (Engine* e = Engine::Current()) return e->activeScene();
    // Built on the first call without an Engine and never deleted, so the returned reference stays
    // valid; later calls get the same scene.
    static Scene* placeholder = new Scene("", -1);
    Debug::LogError("SceneManager::GetActiveScene: no running Engine");
    return *placeholder;
}

bool SceneManager::SetActiveScene(Scene& scene) {
    Engine* e = Engine::Current();
    // The DontDestroyOnLoad scene is refused, since new objects would otherwise land there and
    // outlive scene loads.
    if (!e || !scene.isLoaded || &scene == &e->dontDestroyOnLoadScene()) return false;
    e->activeScene_ = &scene;
    return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    // If a scene is loaded twice, the first in the Engine's list is returned.
    for (Scene* s : e->loadedScenes())
        if (s->name == name) return s;
    return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
    Engine* e = Engine::Current();
    if (!e || buildIndex < 0) return nullptr;
    for (Scene* s : e->loadedScenes())
        if (s->buildIndex == buildIndex) return s;
    return nullptr;
}

int SceneManager::sceneCount() {
    Engine* e = Engine::Current();
    // The Engine's list includes the DontDestroyOnLoad scene, hence the minus one: a list of three
    // gives 2.
    return e ? static_cast<int>(e->loadedScenes().size()) - 1 : 0;
}

int SceneManager::AddSceneLoadedListener(LoadedListener listener) {
    if (!listener) return 0;
    const int token = ++NextListenerToken();
    Listeners().push_back({token, std::move(listener)});
    return token;
}

void SceneManager::RemoveSceneLoadedListener(int token) {
    auto& l = Listeners();
    // A token that is unknown or already removed matches nothing and has no effect.
    l.erase(std::remove_if(l.begin(), l.end(), [&](auto& p) { return p.first == token; }), l.end());
}

void SceneManager::NotifyLoaded(Scene& scene, LoadSceneMode mode) {
    auto listeners = Listeners();  // a listener may add or remove listeners
    // Walking the copy means a listener removed during this round still runs, and one added waits
    // for the next load. Each call has its own try, so a throw does not stop the rest.
    for (auto& [token, fn] : listeners) {
        try {
            fn(scene, mode);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Exception in a sceneLoaded listener: ") + e.what());
        } catch (...) {
            Debug::LogError("Exception in a sceneLoaded listener");
        }
    }
}

void SceneManager::Reset() {
    // The token counter is not reset, so a token from before cannot remove a listener added
    // afterwards.
    Registry().clear();
    Listeners().clear();
}

}  // namespace engine
