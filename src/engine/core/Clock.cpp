/*
 * Supplies frame time from two sources: the machine's steady clock, which sleeps to pace frames,
 * and a counter that moves only by positive steps.
 */
#include "engine/core/Clock.h"

#include <thread>

namespace engine {

RealClock::RealClock() : start_(std::chrono::steady_clock::now()) {}

double RealClock::Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void RealClock::BeginFrame(double targetFrameSeconds) {
    // Pacing only ever lengthens a frame: one that ran long is not followed by short ones.
    if (targetFrameSeconds > 0.0 && lastFrameStart_ >= 0.0) {
        // With a last start of 2.00 s and a 0.02 s target the wake time is 2.02: at 2.01 it
        // sleeps, at 2.03 it goes straight on.
        const double wakeAt = lastFrameStart_ + targetFrameSeconds;
        if (wakeAt > Now())
            std::this_thread::sleep_until(start_ +
                                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                              std::chrono::duration<double>(wakeAt)));
    }
    // Read after any sleep, so the next wait counts from the real start, 2.03 in that case.
    lastFrameStart_ = Now();
}

VirtualClock::VirtualClock(double frameSeconds)
    : frameSeconds_(frameSeconds > 0.0 ? frameSeconds : 1.0 / 60.0) {}

void VirtualClock::BeginFrame(double) {
    Advance(frameSeconds_);
}

void VirtualClock::Advance(double dt) {
    if (dt > 0.0) now_ += dt;
}

void VirtualClock::SetFrameTime(double frameSeconds) {
    if (frameSeconds > 0.0) frameSeconds_ = frameSeconds;
}

}  // namespace engine
