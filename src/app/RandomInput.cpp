/*
 * Plays random key presses and mouse sweeps through a scripted input device. Spawn creates the
 * component on a lasting object and seeds it; Update then waits for a due time on the unscaled
 * clock, and DoOne picks a weighted action, counts it and queues it on the device. Timing, choice
 * and durations share one generator, so adding, removing or reordering a draw changes everything
 * that follows for a given seed.
 */
#include "app/RandomInput.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInputDevice.h"
#include "engine/math/Vector2.h"
#include "gameplay/player/HeroController.h"

namespace app {

namespace {

enum class Act { Look, Jump, Fire, Aim, Sprint, WeaponDraw, Horn, Roar, Interact, Map, Inventory, Pause };

// The name is the key the action is counted under in the report; the weight is a share of the sum
// of the weights, so a row can be added without rebalancing the others.
struct ActKind {
    Act act;
    const char* name;
    int weight;
};

// Looking round and the moment-to-moment buttons come most often; the panels that stop play least.
constexpr std::array<ActKind, 12> kActs{{{Act::Look, "look", 8},
                                         {Act::Jump, "jump", 4},
                                         {Act::Fire, "fire", 4},
                                         {Act::Aim, "aim", 2},
                                         {Act::Sprint, "sprint", 2},
                                         {Act::WeaponDraw, "weaponDraw", 2},
                                         {Act::Horn, "horn", 1},
                                         {Act::Roar, "roar", 1},
                                         {Act::Interact, "interact", 1},
                                         {Act::Map, "map", 1},
                                         {Act::Inventory, "inventory", 1},
                                         {Act::Pause, "pause", 1}}};

}  // namespace

// Defined here and not in the header, because the unique_ptr member needs the complete
// ScriptedInputDevice type, which the header only forward-declares.
RandomInput::RandomInput() = default;
RandomInput::~RandomInput() = default;

RandomInput* RandomInput::Spawn(std::uint64_t seed) {
    engine::GameObject* object = engine::GameObject::Create("RandomInput");
    if (!object) return nullptr;
    engine::Object::DontDestroyOnLoad(object);
    auto* input = object->AddComponent<RandomInput>();
    // Seeding after AddComponent is early enough even if Awake has already run, since Awake draws
    // nothing from the generator.
    if (input) input->Seed(seed);
    return input;
}

void RandomInput::Seed(std::uint64_t seed) {
    seed_ = seed;
    random_.seed(seed);
}

void RandomInput::Awake() {
    device_ = std::make_unique<engine::ScriptedInputDevice>();
}

void RandomInput::OnDestroy() {
    // Keys may still be down from a Hold whose frames have not run out, so they are let go before
    // the device is destroyed.
    if (device_) device_->ReleaseEverything();
    device_.reset();
}

// Converts a duration to a frame count at the current frame length, with 1/60 s standing in while
// no frame time is known. Frames(0.3) at 1/60 s gives 18; the minimum of 1 keeps a short press
// from rounding to no frames.
int RandomInput::Frames(double seconds) const {
    const double frame =
        engine::Time::unscaledDeltaTime > 0.0f ? engine::Time::unscaledDeltaTime : 1.0 / 60.0;
    return std::max(1, static_cast<int>(std::lround(seconds / frame)));
}

double RandomInput::Uniform(double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(random_);
}

void RandomInput::Update() {
    if (!device_) return;
    const double now = engine::Time::unscaledTime;
    if (now < nextAt_) return;
    // The wait is drawn before the player check, so a due time without a player still uses up one
    // draw and is followed by a full new wait.
    nextAt_ = now + Uniform(0.3, 2.0);
    // A player's hands are on the game only while there is a player (not in the menus or a loading screen).
    if (!MetroSandbox::HeroController::instance) return;
    DoOne();
}

void RandomInput::DoOne() {
    int total = 0;
    for (const ActKind& k : kActs) total += k.weight;
    // Weighted choice: the weights sum to 28, so pick runs from 0 to 27 and each row takes as many
    // values as its weight. A pick of 13 passes look (13 - 8 = 5) and jump (5 - 4 = 1), then lands
    // on fire because 1 < 4.
    int pick = std::uniform_int_distribution<int>(0, total - 1)(random_);
    const ActKind* kind = &kActs[0];
    for (const ActKind& k : kActs) {
        if (pick < k.weight) {
            kind = &k;
            break;
        }
        pick -= k.weight;
    }
    ++actions_[kind->name];
    engine::ScriptedInputDevice& d = *device_;
    using engine::KeyCode;
    switch (kind->act) {
        case Act::Look: {
            // A sweep of the mouse over a few frames, as a hand turns the view.
            const int frames = std::uniform_int_distribution<int>(3, 12)(random_);
            const engine::Vector2 step(static_cast<float>(Uniform(-25.0, 25.0)),
                                       static_cast<float>(Uniform(-8.0, 8.0)));
            // Each frame of the sweep gets the same step, so 10 frames of 20 units turn the view
            // by 200 in total.
            for (int f = 0; f < frames; ++f) d.MoveMouseBy(step, f);
            break;
        }
        case Act::Jump:
            d.Tap(KeyCode::Space);
            break;
        case Act::Fire:
            d.Hold(KeyCode::Mouse0, Frames(Uniform(0.05, 0.8)));
            break;
        case Act::Aim:
            d.Hold(KeyCode::Mouse1, Frames(Uniform(0.3, 1.5)));
            break;
        case Act::Sprint:
            d.Hold(KeyCode::LeftShift, Frames(Uniform(0.3, 1.5)));
            break;
        case Act::WeaponDraw:
            d.Tap(KeyCode::Q);
            break;
        case Act::Horn:
            d.Hold(KeyCode::H, Frames(Uniform(0.1, 0.6)));
            break;
        case Act::Roar:
            d.Tap(KeyCode::R);
            break;
        case Act::Interact:
            d.Tap(KeyCode::E);
            break;
        // The panels open and, a moment later, close again with the same key.
        case Act::Map:
            d.Tap(KeyCode::M);
            d.Tap(KeyCode::M, Frames(Uniform(0.3, 1.2)));
            break;
        case Act::Inventory:
            d.Tap(KeyCode::I);
            d.Tap(KeyCode::I, Frames(Uniform(0.3, 1.2)));
            break;
        case Act::Pause:
            d.Tap(KeyCode::Escape);
            d.Tap(KeyCode::Escape, Frames(Uniform(0.3, 1.2)));
            break;
    }
}

nlohmann::ordered_json RandomInput::ToJson() const {
    nlohmann::ordered_json j;
    j["seed"] = seed_;
    j["actions"] = nlohmann::ordered_json::object();
    // Only kinds that were picked at least once appear, in alphabetical order because the map is
    // sorted by name.
    for (const auto& [kind, count] : actions_) j["actions"][kind] = count;
    return j;
}

}  // namespace app
