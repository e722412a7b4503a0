#pragma once
// SceneManager: the registered scenes and loading them. Main-thread only.
//
// Scenes are registered by name and build index with a builder that creates their objects (src/content).
// LoadScene(single): at the start of the next frame every object not marked DontDestroyOnLoad is destroyed
// (OnDisable/OnDestroy), the scenes are unloaded, the new scene is built, its objects are awoken, it becomes
// the active scene and the sceneLoaded listeners run. Additive keeps what is loaded. Loads requested in one
// frame are carried out in order. The DontDestroyOnLoad objects live in a scene of their own named
// "DontDestroyOnLoad".
//
// Registrations outlive engines (tests clear them with Reset); loaded scenes belong to the running Engine.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    using LoadedListener = std::function<void(Scene&, LoadSceneMode)>;

    // Registers (or replaces) a scene. A build index already taken by another name is refused (logged).
    static void Register(std::string name, int buildIndex, Builder builder);
    static bool IsRegistered(std::string_view name);
    // One more than the highest registered build index.
    static int sceneCountInBuildSettings();

    // Unknown names and indices are logged as errors and load nothing.
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // nullptr (logged) for an unknown scene.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                          LoadSceneMode mode = LoadSceneMode::Single);

    // The scene new objects go to. Always valid while an Engine exists (an empty "Untitled" scene at start);
    // without an Engine an inert placeholder scene (logged).
    static Scene& GetActiveScene();
    static bool SetActiveScene(Scene& scene);
    // A loaded scene by name, or nullptr.
    static Scene* GetSceneByName(std::string_view name);
    static Scene* GetSceneByBuildIndex(int buildIndex);
    static int sceneCount();  // loaded scenes, not counting DontDestroyOnLoad

    static int AddSceneLoadedListener(LoadedListener listener);
    static void RemoveSceneLoadedListener(int token);

    // Drops every registration and listener (tests).
    static void Reset();

private:
    friend class Engine;
    struct Registration {
        std::string name;
        int buildIndex;
        Builder builder;
    };
    static const Registration* FindRegistration(std::string_view name);
    static const Registration* FindRegistration(int buildIndex);
    static void NotifyLoaded(Scene& scene, LoadSceneMode mode);
    static std::vector<Registration>& Registry();
};

}  // namespace engine
