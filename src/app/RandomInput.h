#pragma once
// RandomInput: random valid player inputs on top of the autopilot, for long runs that look for faults
// (`ruzo autoplay --random-input SEED`). While a live player exists it does, every 0.3 to 2 unscaled seconds,
// one thing a player's hands might do on the keyboard and mouse: look around, jump, fire or aim for a moment,
// sprint, draw or holster the weapon, sound the horn, roar, use, open the map or the inventory or the pause
// menu and close it again. It feeds its own scripted input device, so it never reaches into game objects, and
// it draws from its own generator, so the game's random source sees the same draws as without it. The same
// seed gives the same inputs at the same frames. The object survives scene loads. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"

namespace engine {
class ScriptedInputDevice;
}  // namespace engine

namespace app {

class RandomInput : public engine::Component {
public:
    RandomInput();
    ~RandomInput() override;

    // A new source of random inputs on an object that survives scene loads. Needs a running engine with an
    // input system; nullptr without one.
    static RandomInput* Spawn(std::uint64_t seed);

    void Seed(std::uint64_t seed);
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // {"seed": n, "actions": {"<kind>": count, ...}}
    nlohmann::ordered_json ToJson() const;

private:
    int Frames(double seconds) const;
    double Uniform(double lo, double hi);
    void DoOne();

    std::unique_ptr<engine::ScriptedInputDevice> device_;
    std::mt19937_64 random_;
    std::uint64_t seed_ = 0;
    double nextAt_ = 1.0;  // unscaled seconds
    std::map<std::string, int> actions_;
};

}  // namespace app
