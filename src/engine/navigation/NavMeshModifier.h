#pragma once

#include "engine/core/Component.h"

namespace engine {

// Marks scene geometry for the walkable-mesh build (NavMeshBuilder): the colliders of this object (and, with
// `affectsChildren`, of its descendants that carry no modifier of their own) are left out
// (`ignoreFromBuild`), or built as `area` instead of the build's default area (`overrideArea`; area
// NavMeshAreas::NotWalkable makes them block without being walked on). With
// NavMeshCollectGeometry::MarkedSurfaces only marked colliders are built at all. A disabled modifier marks
// nothing. Read when a mesh is built or an area of it is rebuilt.
class NavMeshModifier : public Component {
public:
    bool ignoreFromBuild = false;
    bool overrideArea = false;
    int area = 0;
    bool affectsChildren = true;
};

}  // namespace engine
