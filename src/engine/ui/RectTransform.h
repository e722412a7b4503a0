#pragma once
// RectTransform: the rectangle of a UI object inside its parent's rectangle.
//
// Put one on every UI object (Canvas and the widgets add it when missing). It works with the object's
// Transform, which keeps the pose: the rectangle's pivot sits at the Transform's local position, and rotation
// and scale are the Transform's. Units are the canvas's units (screen pixels on an unscaled screen-space
// canvas); x right, y up.
//
// - anchorMin / anchorMax: corners of the anchor box in the parent's rectangle, normalised (0,0 = the
// parent's
//   bottom-left, 1,1 = its top-right). Equal anchors pin the object to one point; different ones stretch it.
// - pivot: the point of this rectangle, normalised, that the position refers to and rotation turns about.
// - anchoredPosition: the pivot's offset from the anchor reference point (the point of the anchor box at the
//   pivot's fraction).
// - sizeDelta: the rectangle's size minus the anchor box's size (the size itself when the anchors are equal).
// - rect: the rectangle in local space (relative to the pivot), size = anchor box + sizeDelta.
//
// The parent's rectangle is that of the parent object's RectTransform; without one the anchor box is a point
// at the parent's origin. Setting the Transform's local position directly (or re-parenting) moves the
// rectangle, and anchoredPosition follows; resizing a parent keeps each child's anchoredPosition, so
// stretched and anchored children follow the parent. The Transform is brought up to date whenever the
// rectangle is read or changed, and by the UI system's layout pass every frame before Update and before
// OnGUI.
//
// Main thread only.

#include <array>

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class RectTransform : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    void Awake() override;

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;
    Vector3 anchoredPosition3D() const;
    void SetAnchorMin(const Vector2& value);
    void SetAnchorMax(const Vector2& value);
    void SetAnchors(const Vector2& min, const Vector2& max);
    // Moves the pivot; the anchored position is kept, so the rectangle moves around the pivot's place.
    void SetPivot(const Vector2& value);
    void SetSizeDelta(const Vector2& value);
    void SetAnchoredPosition(const Vector2& value);
    void SetAnchoredPosition3D(const Vector3& value);

    // Offsets of the rectangle's lower-left and upper-right corners from the anchor box's corners.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(const Vector2& value);
    void SetOffsetMax(const Vector2& value);

    // Makes the rectangle `size` wide (or high) with the current anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in local space: x, y relative to the pivot.
    Rect rect() const;
    // Corners in local space and in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // The parent object's RectTransform, or null.
    RectTransform* parentRectTransform() const;

    // Brings the Transform's local position up to date with the rectangle (taking over a position someone set
    // on the Transform since), for this object and its ancestors.
    void SyncWithParents() const;
    void Sync() const;

private:
    Vector2 AnchorReference() const;
    void Apply() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    mutable Vector2 anchoredPosition_{};
    mutable Vector3 writtenLocal_{};
    mutable bool synced_ = false;
};

}  // namespace engine
