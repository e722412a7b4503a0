#pragma once
// SceneManager: the registered scenes and loading them. Main-thread only.
//
// Scenes are registered by name and build index with a builder that creates their objects (src/content),
// or with a staged builder whose preparation runs in steps (SceneLoading.h), so that a background load's
// progress follows its work. LoadScene(single): at the start of the next frame every object not marked
// DontDestroyOnLoad is destroyed (OnDisable/OnDestroy), the scenes are unloaded, the new scene is built, its
// objects are awoken, it becomes the active scene and the sceneLoaded listeners run. Additive keeps what is
// loaded. Loads requested in one frame are carried out in order. The DontDestroyOnLoad objects live in a
// scene of their own named "DontDestroyOnLoad". An unloaded scene is freed at the end of the frame that
// unloaded it: a Scene& is for immediate use, a scene is named across frames by its name or build index.
//
// Registrations outlive engines (tests clear them with Reset); loaded scenes belong to the running Engine.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoading.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    using StagedBuilder = std::function<void(SceneLoading&)>;
    using LoadedListener = std::function<void(Scene&, LoadSceneMode)>;

    // Registers (or replaces) a scene. A build index already taken by another name is refused (logged).
    static void Register(std::string name, int buildIndex, Builder builder);
    // The same for a scene built in steps: `staged` is called when a load starts and declares the steps
    // and the build (SceneLoading.h).
    static void RegisterStaged(std::string name, int buildIndex, StagedBuilder staged);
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
        StagedBuilder staged;  // set instead of builder for a staged scene
    };
    static void Add(Registration registration);
    // The steps and build of a load of `reg` (a plain builder: no steps, the builder as the build).
    static std::shared_ptr<SceneLoading> StartLoading(const Registration& reg);
    static const Registration* FindRegistration(std::string_view name);
    static const Registration* FindRegistration(int buildIndex);
    static void NotifyLoaded(Scene& scene, LoadSceneMode mode);
    static std::vector<Registration>& Registry();
};

}  // namespace engine
