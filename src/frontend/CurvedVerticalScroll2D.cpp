/*
 * Positions list entries from a single scrollOffset, which drags change directly and snapping
 * eases towards targetOffset. Update advances the snap and then calls Layout, so a drag or snap
 * request shows at the next layout.
 */
#include "frontend/CurvedVerticalScroll2D.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void CurvedVerticalScroll2D::Start() {
    startTime_ = engine::Time::unscaledTime;
}

void CurvedVerticalScroll2D::StopIntro() {
    if (engine::Animation* a = anim.get()) a->SetEnabled(false);
}

void CurvedVerticalScroll2D::Update() {
    if (snapping) {
        // At 60 frames per second and snapSpeed 14 the step is about 0.23 of the remaining
        // distance. The clamp keeps a long frame from overshooting the target.
        const float step = std::clamp(engine::Time::deltaTime * snapSpeed, 0.0f, 1.0f);
        scrollOffset += (targetOffset - scrollOffset) * step;
        if (std::fabs(scrollOffset - targetOffset) < 0.5f) snapping = false;
    }
    Layout();
    if (anim && engine::Time::unscaledTime - startTime_ >= kIntroSeconds) StopIntro();
}

void CurvedVerticalScroll2D::Layout() {
    const float range = visibleRange > 0.0f ? visibleRange : 1.0f;
    for (std::size_t i = 0; i < items.size(); ++i) {
        engine::RectTransform* item = items[i].get();
        if (item == nullptr) continue;
        // With spacing 170 and offset -170, entry 1 is centred at y = 0 and entry 0 lies at y =
        // -170, where t is about 0.26 for a range of 650.
        const float y = static_cast<float>(i) * itemSpacing + scrollOffset;
        const float t = std::clamp(std::fabs(y) / range, 0.0f, 1.0f);
        const float x = curve.length() > 0 ? curve.Evaluate(t) * curveStrength : 0.0f;
        item->SetAnchoredPosition({x, y});
        const float scale = maxScale + t * (minScale - maxScale);
        item->transform().SetLocalScale({scale, scale, 1.0f});
        if (auto* image = item->gameObject().GetComponent<engine::Image>()) image->color.a = 1.0f - 0.7f * t;
    }
}

void CurvedVerticalScroll2D::OnExternalDrag(float deltaY) {
    StopIntro();
    snapping = false;
    scrollOffset += deltaY;
}

int CurvedVerticalScroll2D::ClosestIndex() const {
    int best = 0;
    float bestDistance = 0.0f;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const float d = std::fabs(static_cast<float>(i) * itemSpacing + scrollOffset);
        // The first entry seeds the search; the strict comparison gives a tie to the lower index.
        if (i == 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

void CurvedVerticalScroll2D::SnapToClosest() {
    SnapToIndex(ClosestIndex());
}

void CurvedVerticalScroll2D::SnapToIndex(int index) {
    // The offset that cancels the entry's own position: index 2 at spacing 170 needs -340. The
    // index is not range-checked here.
    targetOffset = -(static_cast<float>(index) * itemSpacing);
    snapping = true;
}
