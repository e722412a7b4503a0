#pragma once
// Helpers that change GUI::matrix, for drawing rotated or scaled GUI elements.
//
//   GUIUtility::RotateAroundPivot(angle, pivot);
//   GUI::DrawTexture(rect, "arrow");
//   GUIUtility::RotateAroundPivot(-angle, pivot);   // back as before
//
// The change is applied after the current matrix (the pivot is a point of screen GUI space), so a rotation
// followed by the opposite rotation about the same pivot restores the matrix. Positive angles turn clockwise
// on screen (GUI space has y down): the rectangle's +x edge turns towards +y.

#include "engine/math/Vector2.h"

namespace engine {

class GUIUtility {
public:
    static void RotateAroundPivot(float angleDegrees, const Vector2& pivot);
    static void ScaleAroundPivot(const Vector2& scale, const Vector2& pivot);
    // GUI space point through GUI::matrix, and back.
    static Vector2 GUIToScreenPoint(const Vector2& guiPoint);
    static Vector2 ScreenToGUIPoint(const Vector2& screenPoint);
};

}  // namespace engine
