/*
 * Stamps the game time on each enable and has Update switch the object off once the span has
 * passed.
 */
#include "gameplay/missions/TimedHide.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace MetroSandbox {

void TimedHide::OnEnable() {
    shownAt_ = engine::Time::time;
}

void TimedHide::Update() {
    if (engine::Time::time - shownAt_ >= seconds) gameObject().SetActive(false);
}

}  // namespace MetroSandbox
