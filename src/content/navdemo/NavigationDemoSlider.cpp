/*
 * Slides an object between its starting position and that position plus an offset, computing each
 * position from the total time so that frame steps add no drift.
 */
#include "content/navdemo/NavigationDemoSlider.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace content {

void NavigationDemoSlider::Start() {
    start_ = transform().position();
}

void NavigationDemoSlider::Update() {
    if (period <= 0.0f) return;
    time_ += engine::Time::deltaTime;
    // With a period of 9, t reaches 1 at 4.5 seconds and is back at 0 at 9.
    const float t = engine::Mathf::PingPong(time_ * 2.0f / period, 1.0f);
    transform().SetPosition(start_ + offset * t);
}

}  // namespace content
