#pragma once
// MapObjectiveMarker: on the world map, where the current objective is. On the map panel; while the panel
// shows, it places `marker` (a child of the panel) over the current objective's object as the map's
// top-down camera sees it, kept inside the panel's edges when the objective is off the map, and hides it
// while there is no objective running (none, done, or its object hidden). Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}

namespace MetroSandbox {

class MapObjectiveMarker : public engine::Component {
public:
    engine::Ref<engine::RectTransform> marker;
    float edgeMargin = 40.0f;  // canvas units kept between the marker and the panel's edges

    void LateUpdate() override;
};

}  // namespace MetroSandbox
