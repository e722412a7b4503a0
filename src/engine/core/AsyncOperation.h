#pragma once
// AsyncOperation: progress of a background scene load (SceneManager::LoadSceneAsync).
//
// progress follows the scene's preparation steps up to 0.9, one step at the start of each frame (a scene
// without steps is at 0.9 after the first frame; SceneLoading.h); while allowSceneActivation is false it
// stays there and isDone stays false. Once activation is allowed the scene is built at the start of the
// next frame, progress becomes 1, isDone true, and the completed listeners run. Fields are written by the
// engine; game code sets only allowSceneActivation and priority. Main-thread only.

#include <functional>
#include <vector>

namespace engine {

class AsyncOperation {
public:
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;
    int priority = 0;

    // Runs when the operation completes (at once when it already has).
    void AddCompletedListener(std::function<void(AsyncOperation&)> listener);

private:
    friend class Engine;
    void Complete();
    std::vector<std::function<void(AsyncOperation&)>> completed_;
};

}  // namespace engine
