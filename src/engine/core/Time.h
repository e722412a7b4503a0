#pragma once
// Time: the frame loop's clock values, as static data members written by the Engine at the start of each
// frame (and around each fixed step). Seconds throughout. Main-thread only.
//
//   deltaTime           scaled seconds of this frame: min(unscaled frame time * timeScale, maximumDeltaTime);
//                       inside FixedUpdate (and physics, and fixed-step routines) it equals fixedDeltaTime
//   unscaledDeltaTime   real seconds since the previous frame
//   smoothDeltaTime     deltaTime smoothed over recent frames
//   fixedDeltaTime      length of one fixed step (0.02 by default; settable, values <= 0 are ignored)
//   timeScale           scale of game time (settable; negative values count as 0)
//   maximumDeltaTime    cap of one frame's scaled time, and so of the fixed-step catch-up per frame (0.3333)
//   time                scaled seconds since start (inside FixedUpdate: the fixed step's time)
//   unscaledTime        real seconds since start, at the start of this frame
//   realtimeSinceStartup  clock seconds at the start of this frame; Realtime() reads the clock fresh
//   frameCount          frames started so far (1 during the first frame)
//   fixedTime           scaled time of the latest fixed step

namespace engine {

class Time {
public:
    static float deltaTime;
    static float unscaledDeltaTime;
    static float smoothDeltaTime;
    static float fixedDeltaTime;
    static float timeScale;
    static float maximumDeltaTime;
    static double time;
    static double unscaledTime;
    static double realtimeSinceStartup;
    static long frameCount;
    static float fixedTime;
    static bool inFixedTimeStep;

    // Clock seconds now: read from the engine's clock source (real clock: fresh; virtual clock: the
    // frame's value). 0 without an engine.
    static double Realtime();

    // Back to the start-up values (tests; the Engine does it when created).
    static void Reset();
};

}  // namespace engine
