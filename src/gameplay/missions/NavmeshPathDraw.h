#pragma once
// The objective path line belongs to the road furniture of the traffic library (traffic/NavmeshPathDraw.h:
// the path over the walkable mesh from `startPoint` to `destination`, drawn by a line renderer). The
// gameplay kit names it MetroSandbox::NavmeshPathDraw: the player controller and the vehicles keep
// `startPoint` on whatever the player currently is, the objective chain sets `destination`.

#include "traffic/NavmeshPathDraw.h"

namespace MetroSandbox {
using ::NavmeshPathDraw;
}  // namespace MetroSandbox
