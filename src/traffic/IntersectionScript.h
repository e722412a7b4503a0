#pragma once
// IntersectionScript: the lights of a junction. It cycles green through its stop lines, one at a time: on
// creation every line turns red; then each phase opens the next line (the second one first), keeps it green
// for `wait` seconds and after that for as long as traffic cars still pass through it, then turns it red and
// lets the next phase begin. Each stop-line object carries a StopScript and a mesh renderer (on the object,
// else on its child "Light") whose colour shows the light.
//
// Between two phases the junction may stay all red while cars are still crossing: with a `junction` volume
// (a CheckerScript over the crossing, usually closing nothing) the next line opens once no traffic car is in
// it, or after `clearance` seconds at most. With `clearance` 0 (the default) the next phase begins at once.
// Empty or malformed entries of `stops` are skipped with a warning. Main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class GameObject;
class Renderer;
}  // namespace engine

class CheckerScript;
class StopScript;

class IntersectionScript : public engine::Component {
public:
    static constexpr engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr engine::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};

    std::vector<engine::Ref<engine::GameObject>> stops;  // stop-line objects, in the order of their phases
    float wait = 5.0f;                                   // seconds of green at least
    int index = 0;                                       // the stop line (in `scripts`) green now or last
    bool next = true;                                    // ready to start the next green phase
    std::vector<engine::Ref<StopScript>> scripts;        // the stop lines' scripts, filled on creation
    engine::Ref<CheckerScript> junction;                 // optional: the crossing, for the all-red clearance
    float clearance = 0.0f;                              // most seconds of all red while the crossing clears

    void Awake() override;
    void Update() override;

    // Whether scripts[i] is green now (false out of range).
    bool IsGreen(int i) const;

private:
    engine::Routine GreenPhase(int line);
    void SetLight(int line, const engine::Color& color);
    std::vector<engine::Ref<engine::Renderer>> lights_;  // aligned with scripts
};
