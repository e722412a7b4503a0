#pragma once
// The figures of each benchmark suite. Each function runs its measurements and returns the figures;
// bench/Runner.cpp maps `ruzo bench NAME` to these.

#include <vector>

#include "bench/Bench.h"

namespace bench {

std::vector<Figure> EngineCoreFigures();     // bench/engine/CoreBench.cpp: dispatch_ratio, routines_ratio
std::vector<Figure> EngineStorageFigures();  // bench/engine/StorageBench.cpp: prefs_save_us
std::vector<Figure> EngineLookupFigures();  // bench/engine/LookupBench.cpp: find_by_type_ns, find_with_tag_ns
std::vector<Figure> EngineJsonFigures();    // bench/engine/JsonTextBench.cpp: scenario_parse_ratio
std::vector<Figure> PhysicsFigures();       // bench/physics/PhysicsBench.cpp
std::vector<Figure> SdkFigures();           // bench/sdk/SdkBench.cpp
std::vector<Figure> NavigationFigures();    // bench/navigation/NavigationBench.cpp
std::vector<Figure> CityFrameFigures();  // bench/city/CityFrameBench.cpp: city_frame_us_p50, city_frame_ratio
std::vector<Figure> CombatFigures();     // bench/combat/CombatBench.cpp: bullets_step_us, pool_spawn_ratio
std::vector<Figure> TrafficFigures();    // bench/traffic/TrafficBench.cpp: traffic_frame_us, taxi_route_us
std::vector<Figure> CrowdFigures();      // bench/crowd/CrowdBench.cpp: npc_frame_us, npc_nav_share
std::vector<Figure> BikeFigures();       // bench/bike/BikeBench.cpp: bike_step_us, skid_update_us

}  // namespace bench
