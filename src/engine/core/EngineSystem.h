#pragma once
// EngineSystem: the hooks through which engine libraries above core (physics, input, UI, render, audio...)
// take part in the frame without core depending on them. Register with Engine::AddSystem; a system removes
// itself from the current Engine when destroyed. Calls come on the main thread, in registration order,
// at these points of Engine::RunFrame:
//   PollInput           1) first thing in the frame (devices are read)
//   FixedStep(scene,dt) 2) once per fixed step and loaded scene, after every FixedUpdate of that step
//                          (step the scene's physics world and deliver its contacts here)
//   BeforeUpdate        3) after the fixed steps, before Update
//   LayoutAndGui        6) after LateUpdate: lay out UI; then the engine runs every OnGUI; then AfterGui
//   AfterGui               closes the immediate-mode GUI pass
//   Render                 drawing, where a front end exists
//   EndOfFrame          7) after the end-of-frame routines, before the destroy queue
//   OnSceneUnloading    when a scene is about to be unloaded (its objects still exist)
// Callbacks into components from a hook are structurally safe (see GameObject.h).

namespace engine {

class Scene;

class EngineSystem {
public:
    virtual ~EngineSystem();
    virtual void PollInput() {}
    virtual void FixedStep(Scene& scene, float dt) {
        (void)scene;
        (void)dt;
    }
    virtual void BeforeUpdate() {}
    virtual void LayoutAndGui() {}
    virtual void AfterGui() {}
    virtual void Render() {}
    virtual void EndOfFrame() {}
    virtual void OnSceneUnloading(Scene& scene) { (void)scene; }
};

}  // namespace engine
