#pragma once

namespace engine {

// How far a computed path goes: to the requested end, to the reachable point nearest to it, or nowhere.
enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

}  // namespace engine
