#pragma once
// TargetMap: what the radar keeps for one registered object: the rectangle of its icon under the radar's
// root.

#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}

namespace MetroSandbox {

struct TargetMap {
    engine::Ref<engine::RectTransform> TargetPoint;
};

}  // namespace MetroSandbox
