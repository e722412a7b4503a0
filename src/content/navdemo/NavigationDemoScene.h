#pragma once
// "NavigationDemo": a test scene for the engine's navigation, seen from a fixed camera above it. On a
// 40 x 30 m yard (x -20..20, z -15..15) a 16 m wall stands across the middle (z = 0, x -8..8) and a block at
// (12, 0, 6). Two walkers go back and forth between (0, 0, -8) and (0, 0, 8), around the wall; four more
// cross the yard along z = -10 in both directions, meeting head-on; a cart slides across their way
// (a moving obstacle they steer around). The walkable mesh is drawn as a faint green overlay.

#include <string_view>

namespace engine {
class Scene;
}

namespace content {

class NavigationDemoScene {
public:
    static constexpr std::string_view kName = "NavigationDemo";
    static constexpr int kBuildIndex = 9;

    static void Build(engine::Scene& scene);
};

}  // namespace content
