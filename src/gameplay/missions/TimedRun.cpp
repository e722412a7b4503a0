/*
 * Runs a repeating countdown tied to one objective. StartRun remembers the current objective's
 * index and fills the clock; Update ends the run when that objective is done or replaced, and
 * otherwise counts down and redraws the clock. Running out reports a failure to the analytics, the
 * timeline and the HUD, then refills the clock while the run stays on.
 */
#include "gameplay/missions/TimedRun.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/missions/ObjectiveManager.h"
#include "gameplay/missions/ObjectiveTimeline.h"
#include "gameplay/player/HeroController.h"
#include "sdk/analytics/AnalyticsEnums.h"
#include "sdk/core/Yieldra.h"

namespace MetroSandbox {

void TimedRun::Awake() {
    RegisterMessage("StartRun", [this] { StartRun(); });
    RegisterMessage("StopRun", [this] { StopRun(); });
}

// Calling this during a run starts the clock afresh and binds it to the objective current now;
// failures_ is kept. With no current objective nothing changes.
void TimedRun::StartRun() {
    ObjectiveManager* manager = ObjectiveManager::instance.get();
    if (!manager || !manager->Objective_Current()) return;
    objectiveIndex_ = manager->CurrentObjectiveIndex;
    remaining_ = seconds;
    running_ = true;
    ShowClock();
}

// Leaves remaining_ and the clock's text at their last values.
void TimedRun::StopRun() {
    running_ = false;
}

void TimedRun::ShowClock() const {
    ObjectiveManager* manager = ObjectiveManager::instance.get();
    if (!manager || !manager->Text_ObjectiveCountDown) return;
    // Rounds up, so 0:00 does not appear while time is left: 41.2 s gives 42 and "0:42", 61 s
    // gives "1:01".
    const int left = static_cast<int>(std::ceil(std::max(0.0f, remaining_)));
    char clock[16];
    std::snprintf(clock, sizeof clock, "%d:%02d", left / 60, left % 60);
    manager->Text_ObjectiveCountDown->text = clock;
}

void TimedRun::Update() {
    if (!running_) return;
    ObjectiveManager* manager = ObjectiveManager::instance.get();
    const ObjectiveItem* current = manager ? manager->Objective_Current() : nullptr;
    // Tested before the time is taken off, so an objective finished in the frame the clock would
    // run out does not count as a failure. A non-null current also proves manager non-null for the
    // index test.
    if (!current || manager->CurrentObjectiveIndex != objectiveIndex_ || current->isDone) {
        running_ = false;  // made it, or the chain moved on
        return;
    }
    remaining_ -= engine::Time::deltaTime;
    if (remaining_ > 0.0f) {
        ShowClock();
        return;
    }
    ++failures_;
    const int level = objectiveIndex_ + 1;
    if (Yieldra* sdk = Yieldra::Instance())
        sdk->logLevelProgression(static_cast<int>(LevelStatus::LevelFailed),
                                 static_cast<int>(LevelType::Classic), level,
                                 static_cast<int>(LevelFailReason::OutOfTime));
    const HeroController* hero = HeroController::instance.get();
    const int cash = hero ? hero->Coin : 0;
    // A failure costs nothing, so the same cash goes in as before and after. The level is the
    // index plus one, as in the other entries.
    ObjectiveTimeline::Record({"fail", level, current->Title, engine::Time::time, cash, cash});
    if (GameCanvas_Controller* hud = GameCanvas_Controller::instance.get()) hud->Show_Warning("OUT OF TIME!");
    // Refills from the full span, dropping any overshoot below zero; running_ stays true, so the
    // next try begins at once.
    remaining_ = seconds;
    ShowClock();
}

}  // namespace MetroSandbox
