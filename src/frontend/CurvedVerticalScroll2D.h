#pragma once
// CurvedVerticalScroll2D: a vertical list whose entries sit on a curve and snap to the centre. Every frame
// entry i is placed at y = i * itemSpacing + scrollOffset and x = curve(t) * curveStrength, where t =
// clamp(|y| / visibleRange, 0, 1), scaled from maxScale (centred) down to minScale (far), and an entry with
// an image fades to alpha 1 - 0.7 t. While snapping, scrollOffset moves towards targetOffset by the fraction
// clamp(frame time * snapSpeed, 0, 1) and stops snapping once within 0.5 of it (without jumping onto it).
// A drag (OnExternalDrag) moves the list at once and cancels snapping; SnapToClosest and SnapToIndex put an
// entry at the centre. The intro animation `anim` is switched off 4 s (unscaled) after start or on the first
// drag. Missing entries and an empty curve are skipped (an empty curve reads 0). Main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"

namespace engine {
class Animation;
class RectTransform;
}  // namespace engine

class CurvedVerticalScroll2D : public engine::Component {
public:
    static constexpr double kIntroSeconds = 4.0;

    std::vector<engine::Ref<engine::RectTransform>> items;
    float itemSpacing = 170.0f;
    float curveStrength = 260.0f;
    float visibleRange = 650.0f;
    float maxScale = 1.25f;
    float minScale = 0.7f;
    float snapSpeed = 14.0f;
    engine::AnimationCurve curve;
    engine::Ref<engine::Animation> anim;
    float scrollOffset = 0.0f;
    float targetOffset = 0.0f;
    bool snapping = false;

    void Start() override;
    void Update() override;

    void OnExternalDrag(float deltaY);
    void SnapToClosest();
    void SnapToIndex(int index);
    // The entry nearest the centre now (0 for an empty list).
    int ClosestIndex() const;
    // Places the entries as Update does, without moving the list (what a frame does after snapping).
    void Layout();

private:
    void StopIntro();
    double startTime_ = 0.0;
};
