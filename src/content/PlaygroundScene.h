#pragma once
// "Playground": a small test level for the player on foot. The player starts at the origin facing +z, with
// the managers, HUD and camera of PlayerRig and the character roster of the assets.
//
// Layout (metres; x right, z forward, ground at y = 0, a 60 x 60 yard inside four walls):
//   a 0.25 m step across the path at z = 6, a ramp from z = 10 up to a 2 m platform at z = 18..22;
//   a pool east of the start (x 8..16, z -4..4, surface at y = 0, 1.5 m deep) whose "Water" volume covers it,
//   with a ramp out on its east side, and a boat floating in it;
//   a row of interaction volumes along x = -8, one per tag the player reacts to (the key, bed, helicopter,
//   airplane, car, bike, and the pickups medkit, ammo, cash, meat), and south of them, at z = -13.5, a wall
//   from x = -14 to -2 whose doorway holds a locked door (its key lies at (-8, -9)): a solid panel that
//   swings open on its hinge;
//   a training dummy (a Human tagged "Character") at (4, 0, 12) and a second one tagged "Enemy";
//   a pistol pickup at (-3, 0, -4), off the tour's path;
//   a 7 m ledge (landing from it is deadly) and a 5 m ledge, reached by a ramp at x = -22;
//   a shooting range in the south-east: three targets (Humans tagged "Enemy" that fall when beaten) 14 m
//   north of a firing spot at kRangeSpot, a backstop wall behind them, pistol ammunition and a medkit by the
//   spot;
//   a changing pad at kRaptorPad that makes the player the Raptor (a dinosaur) and one at (18, 0, 8) back
//   to the hero, with eight pieces of meat north of them along x = 22, a cash pickup and a piece of meat
//   that cost a rewarded video at x = 27, and a bystander at kBystander to measure a grown dinosaur by.
// The yard's grounds are tagged "Ground" (missiles explode there); the helicopter's and airplane's guns
// fire missiles from two points each.
// Built from code and the assets' roster, animation controller and sound table.

#include <string_view>

#include "engine/math/Vector3.h"

namespace engine {
class Scene;
}

namespace content {

class PlaygroundScene {
public:
    static constexpr std::string_view kName = "Playground";
    static constexpr int kBuildIndex = 3;

    // Places of interest, for the autoplay script and tests.
    static constexpr engine::Vector3 kSpawn{0.0f, 0.0f, 0.0f};
    static constexpr engine::Vector3 kDummy{4.0f, 0.0f, 12.0f};
    static constexpr engine::Vector3 kPistol{-3.0f, 0.0f, -4.0f};
    static constexpr engine::Vector3 kRangeSpot{23.0f, 0.0f, -24.0f};
    static constexpr float kRangeTargetsZ = -10.0f;
    static constexpr float kRangeTargetsX[3] = {20.0f, 23.0f, 26.0f};
    static constexpr engine::Vector3 kRangeAmmo{20.0f, 0.0f, -21.0f};
    static constexpr engine::Vector3 kRaptorPad{22.0f, 0.0f, 8.0f};
    static constexpr float kMeatX = 22.0f;
    static constexpr float kMeatZ[8] = {11.0f, 13.0f, 15.0f, 17.0f, 19.0f, 21.0f, 23.0f, 25.0f};
    static constexpr engine::Vector3 kBystander{17.0f, 0.0f, 26.0f};
    static constexpr float kPoolMinX = 8.0f, kPoolMaxX = 16.0f, kPoolHalfZ = 4.0f, kPoolDepth = 1.5f;
    static constexpr float kHighLedge = 7.0f, kLowLedge = 5.0f;
    static constexpr float kDoorZ = -13.5f, kDoorWidth = 1.4f;

    static void Build(engine::Scene& scene);
};

}  // namespace content
