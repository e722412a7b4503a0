/*
 * Runs the lights as a series of coroutines, one per green phase. Awake fills two parallel lists,
 * the scripts and their lights, and Update starts a phase when `next` is set. The phase clears
 * that flag at its start and sets it at its end, which is how one line waits for another.
 */
#include "traffic/IntersectionScript.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/render/MeshRenderer.h"
#include "traffic/CheckerScript.h"
#include "traffic/StopScript.h"

namespace {
engine::Renderer* LightOf(engine::GameObject& stopLine) {
    if (auto* own = stopLine.GetComponent<engine::MeshRenderer>()) return own;
    if (engine::Transform* light = stopLine.transform().Find("Light"))
        return light->gameObject().GetComponent<engine::MeshRenderer>();
    return nullptr;
}
}  // namespace

void IntersectionScript::Awake() {
    scripts.clear();
    lights_.clear();
    for (std::size_t i = 0; i < stops.size(); ++i) {
        engine::GameObject* line = stops[i].get();
        StopScript* script = line ? line->GetComponent<StopScript>() : nullptr;
        if (!script) {
            engine::Debug::LogWarning(
                "IntersectionScript: '" + gameObject().name + "' stop line " + std::to_string(i) +
                (line ? " ('" + line->name + "') has no StopScript" : " is empty") + "; it is skipped");
            continue;
        }
        script->stop = true;
        scripts.emplace_back(script);
        // Added even when the line has no renderer: the empty entry keeps both lists aligned, and
        // SetLight passes over it.
        lights_.emplace_back(LightOf(*line));
        SetLight(static_cast<int>(scripts.size()) - 1, kRed);
    }
}

void IntersectionScript::Update() {
    if (!next || scripts.empty()) return;
    index = (index + 1) % static_cast<int>(scripts.size());
    StartCoroutine(GreenPhase(index));
}

bool IntersectionScript::IsGreen(int i) const {
    if (i < 0 || i >= static_cast<int>(scripts.size())) return false;
    const StopScript* s = scripts[static_cast<std::size_t>(i)].get();
    return s && !s->stop;
}

void IntersectionScript::SetLight(int line, const engine::Color& color) {
    if (line < 0 || line >= static_cast<int>(lights_.size())) return;
    if (engine::Renderer* r = lights_[static_cast<std::size_t>(line)].get()) r->material().SetColor(color);
}

engine::Routine IntersectionScript::GreenPhase(int line) {
    next = false;
    // Held as a Ref and tested again after each wait, since the stop line may be destroyed while
    // the routine sleeps.
    engine::Ref<StopScript> script = scripts[static_cast<std::size_t>(line)];
    if (script) {
        SetLight(line, kGreen);
        script->stop = false;
        co_await engine::WaitForSeconds(wait);
        // Green for as long as cars still pass through the line (a car inside in the last physics step).
        while (script && script->priority >= 1) co_await engine::WaitForSeconds(0.1f);
        SetLight(line, kRed);
        if (script) script->stop = true;
    }
    // All red until the cars that crossed on this green are through (bounded by `clearance`).
    if (clearance > 0.0f && junction) {
        // Counts the nominal 0.1 s steps, not measured time. A `clearance` of 0.25 allows three
        // waits, the last one starting at 0.2.
        float waited = 0.0f;
        while (waited < clearance && junction && junction->occupied()) {
            co_await engine::WaitForSeconds(0.1f);
            waited += 0.1f;
        }
    }
    // Reached also when the line's script is gone; otherwise one destroyed stop line would halt
    // the whole cycle.
    next = true;
}
