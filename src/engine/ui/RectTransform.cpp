/*
 * Computes a rectangle from anchors, pivot and size delta, and keeps the Transform's local
 * position in step with it. Sizes are worked out up the parent chain on request and are not
 * stored. Sync compares the Transform with the position last written, takes a foreign move over
 * into anchoredPosition_, and lets Apply write the final position. Setters of anchors, pivot and
 * size sync first, so that a pending move is measured against the old layout, then change their
 * value and apply.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::Awake() {
    Sync();
}

RectTransform* RectTransform::parentRectTransform() const {
    Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::rect() const {
    Vector2 parentSize{};
    if (const RectTransform* p = parentRectTransform()) parentSize = p->rect().size();
    // With anchors 0 and 1 in a parent 200 wide, a size delta of -20 gives a width of 180; a pivot
    // of 0.5 then puts the left edge at -90.
    const Vector2 size = (anchorMax_ - anchorMin_) * parentSize + sizeDelta_;
    return Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
}

Vector2 RectTransform::AnchorReference() const {
    const RectTransform* p = parentRectTransform();
    if (!p) return {};
    const Rect pr = p->rect();
    const Vector2 fraction = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    // Relative to the parent's pivot: in a parent 200 wide with pivot 0.5, anchors both at 1 give
    // -100 + 1 * 200 = 100.
    return pr.position() + fraction * pr.size();
}

void RectTransform::Sync() const {
    const Vector3 local = transform().localPosition();
    // Resizing the parent leaves the Transform equal to writtenLocal_, so anchoredPosition_ is
    // kept and Apply moves the object to the new reference point.
    if (!synced_ || !(local == writtenLocal_)) {
        // First look, or someone moved the Transform: the rectangle takes over that position.
        const Vector2 ref = AnchorReference();
        anchoredPosition_ = {local.x - ref.x, local.y - ref.y};
        writtenLocal_ = local;
        synced_ = true;
    }
    Apply();
}

void RectTransform::Apply() const {
    Transform& t = transform();
    const Vector3 local = t.localPosition();
    const Vector2 ref = AnchorReference();
    const Vector3 wanted{ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, local.z};
    if (!(wanted == local)) t.SetLocalPosition(wanted);
    // Read back from the Transform, so that the next comparison in Sync is made against what it
    // really holds.
    writtenLocal_ = t.localPosition();
    synced_ = true;
}

void RectTransform::SyncWithParents() const {
    std::vector<const RectTransform*> chain;
    for (const RectTransform* r = this; r != nullptr; r = r->parentRectTransform()) chain.push_back(r);
    // The chain holds at least this object, so back() is valid; it is the topmost RectTransform,
    // whose canvas pose must be current before anything below is placed.
    if (Canvas* canvas = chain.back()->GetComponent<Canvas>(); canvas && canvas->isActiveAndEnabled()) {
        canvas->UpdateRootPose();
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Sync();
}

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return anchoredPosition_;
}

Vector3 RectTransform::anchoredPosition3D() const {
    Sync();
    return {anchoredPosition_.x, anchoredPosition_.y, transform().localPosition().z};
}

void RectTransform::SetAnchorMin(const Vector2& value) {
    Sync();
    anchorMin_ = value;
    Apply();
}

void RectTransform::SetAnchorMax(const Vector2& value) {
    Sync();
    anchorMax_ = value;
    Apply();
}

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    Sync();
    anchorMin_ = min;
    anchorMax_ = max;
    Apply();
}

void RectTransform::SetPivot(const Vector2& value) {
    Sync();
    pivot_ = value;
    Apply();
}

void RectTransform::SetSizeDelta(const Vector2& value) {
    Sync();
    sizeDelta_ = value;
    Apply();
}

void RectTransform::SetAnchoredPosition(const Vector2& value) {
    // No Sync is needed: the whole position is replaced, so a move not yet taken over would be
    // overwritten anyway.
    anchoredPosition_ = value;
    Apply();
}

void RectTransform::SetAnchoredPosition3D(const Vector3& value) {
    anchoredPosition_ = {value.x, value.y};
    const Vector3 local = transform().localPosition();
    // Only z matters here, as Apply keeps the Transform's z and works out x and y itself.
    transform().SetLocalPosition({local.x, local.y, value.z});
    Apply();
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - sizeDelta_ * pivot_;
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta_ * (Vector2::one() - pivot_);
}

void RectTransform::SetOffsetMin(const Vector2& value) {
    // offsetMin() also syncs, so the changes below start from the current position.
    const Vector2 offset = value - offsetMin();
    sizeDelta_ -= offset;
    // Keeps the upper-right corner in place: raising offsetMin by 10 with pivot 0.5 shrinks the
    // size by 10 and moves the pivot by 5.
    anchoredPosition_ += offset * (Vector2::one() - pivot_);
    Apply();
}

void RectTransform::SetOffsetMax(const Vector2& value) {
    const Vector2 offset = value - offsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += offset * pivot_;
    Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Sync();
    Vector2 parentSize{};
    if (const RectTransform* p = parentRectTransform()) parentSize = p->rect().size();
    const int i = static_cast<int>(axis);
    // The size formula of rect() solved for the delta: a width of 150 in a parent 200 wide with
    // anchors 0 and 0.5 needs 150 - 100 = 50.
    sizeDelta_[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
    Apply();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3{r.xMin(), r.yMin(), 0.0f}, Vector3{r.xMin(), r.yMax(), 0.0f},
            Vector3{r.xMax(), r.yMax(), 0.0f}, Vector3{r.xMax(), r.yMin(), 0.0f}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    // TransformPoint goes through the ancestors' poses, so they must be current as well.
    SyncWithParents();
    std::array<Vector3, 4> corners = GetLocalCorners();
    for (Vector3& c : corners) c = transform().TransformPoint(c);
    return corners;
}

}  // namespace engine
