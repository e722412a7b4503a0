#pragma once

namespace engine {

// Area types of the walkable mesh. Every polygon has one area (0..kCount-1); an area mask selects areas by
// bit (1 << area), AllAreas selects every one. "Not Walkable" geometry blocks but is never walked on.
// Traversal costs and extra names are set on NavMesh.
struct NavMeshAreas {
    static constexpr int kCount = 16;
    static constexpr int Walkable = 0;
    static constexpr int NotWalkable = 1;
    static constexpr int Jump = 2;
    static constexpr int AllAreas = -1;
};

}  // namespace engine
