#pragma once
// Private helper of the animation library: which events did playback pass over in one step?
//
// Time moves from `from` to `to` (either direction). An event at time e fires when its moment lies in the
// half-open window [from, to) going forward, or (to, from] going backward, so an event at the start of a
// state fires on the first step and a moment is never delivered twice by two consecutive steps. With `loop`,
// the moments are e + k * period for every whole k; without, only e itself. At most kMaxLoops periods are
// visited per step, so a tiny period with a huge step cannot stall the frame.

#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/animation/AnimationEvent.h"

namespace engine::animation_detail {

inline constexpr int kMaxLoopsPerStep = 64;

// `events` sorted by time. Calls fn(const AnimationEvent&) in the order playback meets them.
template <class Fn>
void ForEachPassedEvent(const std::vector<AnimationEvent>& events, double from, double to, bool loop,
                        double period, Fn&& fn) {
    if (events.empty() || from == to || !std::isfinite(from) || !std::isfinite(to)) return;
    const bool forward = to > from;
    auto inWindow = [&](double moment) {
        return forward ? (moment >= from && moment < to) : (moment <= from && moment > to);
    };
    if (!loop || period <= 0.0) {
        if (forward) {
            for (const auto& e : events)
                if (inWindow(e.time)) fn(e);
        } else {
            for (auto it = events.rbegin(); it != events.rend(); ++it)
                if (inWindow(it->time)) fn(*it);
        }
        return;
    }
    const double lo = forward ? from : to;
    const double hi = forward ? to : from;
    long long kFirst = static_cast<long long>(std::floor(lo / period)) - 1;
    long long kLast = static_cast<long long>(std::floor(hi / period)) + 1;
    if (kLast - kFirst > kMaxLoopsPerStep) {
        if (forward)
            kLast = kFirst + kMaxLoopsPerStep;
        else
            kFirst = kLast - kMaxLoopsPerStep;
    }
    if (forward) {
        for (long long k = kFirst; k <= kLast; ++k)
            for (const auto& e : events) {
                const double moment = static_cast<double>(k) * period + e.time;
                if (inWindow(moment)) fn(e);
            }
    } else {
        for (long long k = kLast; k >= kFirst; --k)
            for (auto it = events.rbegin(); it != events.rend(); ++it) {
                const double moment = static_cast<double>(k) * period + it->time;
                if (inWindow(moment)) fn(*it);
            }
    }
}

}  // namespace engine::animation_detail
