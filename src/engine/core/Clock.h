#pragma once
// Clock sources: where the frame loop's time comes from. The only code that reads the system's steady clock
// is RealClock; everything else asks Time.

#include <chrono>

namespace engine {

class ClockSource {
public:
    virtual ~ClockSource() = default;
    // Seconds since the clock started; never decreases.
    virtual double Now() = 0;
    // Called by the frame loop at the start of each frame, before Now(). `targetFrameSeconds` > 0 asks the
    // clock to pace frames to that length (the real clock sleeps); <= 0 means as fast as possible.
    virtual void BeginFrame(double targetFrameSeconds) { (void)targetFrameSeconds; }
    // True for clocks that follow real time (Time::Realtime() reads them fresh).
    virtual bool isReal() const { return false; }
};

// The steady clock of the machine (`ruzo play`).
class RealClock : public ClockSource {
public:
    RealClock();
    double Now() override;
    void BeginFrame(double targetFrameSeconds) override;
    bool isReal() const override { return true; }

private:
    std::chrono::steady_clock::time_point start_;
    double lastFrameStart_ = -1.0;
};

// A clock that moves only when told: the frame loop advances it by a fixed frame time at the start of each
// frame (tests, `ruzo autoplay`). Advance() moves it further by hand.
class VirtualClock : public ClockSource {
public:
    explicit VirtualClock(double frameSeconds = 1.0 / 60.0);
    double Now() override { return now_; }
    void BeginFrame(double targetFrameSeconds) override;
    // Moves the clock by dt seconds (negative values are ignored).
    void Advance(double dt);
    // Frame time used by BeginFrame (values <= 0 are ignored).
    void SetFrameTime(double frameSeconds);
    double frameTime() const { return frameSeconds_; }

private:
    double now_ = 0.0;
    double frameSeconds_;
};

}  // namespace engine
