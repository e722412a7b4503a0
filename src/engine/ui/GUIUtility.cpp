/*
 * Rotates and scales immediate-mode drawing through the shared GUI::matrix, and converts points
 * through that matrix and back. Each change is multiplied onto its left side and stays in force
 * for whatever is drawn later, until the caller undoes it.
 */
#include "engine/ui/GUIUtility.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/ui/GUI.h"

namespace engine {
namespace {

// Shifts the pivot to the origin, applies m and shifts back, so the pivot itself stays put:
// scaling by 2 about x = 10 sends x = 15 to 20.
Matrix4x4 About(const Vector2& pivot, const Matrix4x4& m) {
    return Matrix4x4::Translate({pivot.x, pivot.y, 0.0f}) * m *
           Matrix4x4::Translate({-pivot.x, -pivot.y, 0.0f});
}

}  // namespace

void GUIUtility::RotateAroundPivot(float angleDegrees, const Vector2& pivot) {
    const float rad = angleDegrees * Mathf::Deg2Rad;
    const float c = std::cos(rad);
    const float s = std::sin(rad);
    Matrix4x4 r = Matrix4x4::identity();
    r(0, 0) = c;
    r(0, 1) = -s;
    r(1, 0) = s;
    r(1, 1) = c;
    GUI::matrix = About(pivot, r) * GUI::matrix;
}

void GUIUtility::ScaleAroundPivot(const Vector2& scale, const Vector2& pivot) {
    GUI::matrix = About(pivot, Matrix4x4::Scale({scale.x, scale.y, 1.0f})) * GUI::matrix;
}

Vector2 GUIUtility::GUIToScreenPoint(const Vector2& guiPoint) {
    const Vector3 p = GUI::matrix.MultiplyPoint3x4({guiPoint.x, guiPoint.y, 0.0f});
    return {p.x, p.y};
}

Vector2 GUIUtility::ScreenToGUIPoint(const Vector2& screenPoint) {
    const Vector3 p = GUI::matrix.inverse().MultiplyPoint3x4({screenPoint.x, screenPoint.y, 0.0f});
    return {p.x, p.y};
}

}  // namespace engine
