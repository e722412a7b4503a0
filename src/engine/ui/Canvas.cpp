/*
 * Poses and sizes canvases and lists what they draw, bottom first. Enabled canvases stand in a
 * static registry, which RootCanvasesInDrawingOrder filters and sorts for drawing, hit tests and
 * ForceUpdateCanvases. Layout poses the root first and then syncs the rectangles below it, parents
 * before children. A nested canvas is covered by the walk of its root and takes its event camera
 * from there.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Holds references that can go null, so readers test each entry; dead ones are erased when a
// canvas is next enabled or disabled.
std::vector<Ref<Canvas>>& Registry() {
    static std::vector<Ref<Canvas>> registry;
    return registry;
}

long& EnableCounter() {
    static long counter = 0;
    return counter;
}

// Writes only what differs, so laying out an unchanged canvas leaves its Transform alone.
void SetIfChanged(Transform& t, const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    if (!(t.position() == position) || !(t.rotation() == rotation))
        t.SetPositionAndRotation(position, rotation);
    if (!(t.localScale() == scale)) t.SetLocalScale(scale);
}

// The centred pivot goes with UpdateRootPose, which places the transform at the middle of the
// screen or view.
void SetRect(RectTransform& rt, const Vector2& size) {
    if (!(rt.anchorMin() == Vector2::zero()) || !(rt.anchorMax() == Vector2::zero())) {
        rt.SetAnchors(Vector2::zero(), Vector2::zero());
    }
    if (!(rt.pivot() == Vector2(0.5f, 0.5f))) rt.SetPivot({0.5f, 0.5f});
    if (!(rt.sizeDelta() == size)) rt.SetSizeDelta(size);
}

// Inactive objects and objects without a RectTransform are walked through too, so rectangles below
// them are also synced.
void SyncTree(Transform& t) {
    if (RectTransform* rt = t.gameObject().GetComponent<RectTransform>()) rt->Sync();
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        if (Transform* child = t.GetChild(i)) SyncTree(*child);
    }
}

// An inactive object drops its whole subtree, while a disabled graphic drops only itself. Parents
// are added before children and siblings in order, which is the drawing order.
void CollectGraphics(Transform& t, std::vector<Graphic*>& out) {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    for (Graphic* g : go.GetComponents<Graphic>()) {
        if (g->isActiveAndEnabled()) out.push_back(g);
    }
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        if (Transform* child = t.GetChild(i)) CollectGraphics(*child, out);
    }
}

}  // namespace

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    // Enabling again gives a higher number, so the canvas moves above others of equal
    // sortingOrder.
    enableOrder_ = ++EnableCounter();
    auto& reg = Registry();
    // Removing an earlier entry of this canvas keeps it listed once.
    std::erase_if(reg, [this](const Ref<Canvas>& c) { return !c || c.get() == this; });
    reg.emplace_back(this);
    Layout();
}

void Canvas::OnDisable() {
    std::erase_if(Registry(), [this](const Ref<Canvas>& c) { return !c || c.get() == this; });
}

// Adds the component when it is missing, so the reference is valid even before Awake has run.
RectTransform& Canvas::rectTransform() const {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) rt = AddComponent<RectTransform>();
    return *rt;
}

// Does not ask whether the ancestor's canvas is enabled: a canvas below a disabled one is still
// not a root.
bool Canvas::isRootCanvas() const {
    for (Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
        if (t->gameObject().GetComponent<Canvas>()) return false;
    }
    return true;
}

Canvas* Canvas::rootCanvas() const {
    // Overwritten at each canvas on the way up, so the topmost one remains, or this canvas when
    // there is none above.
    Canvas* root = const_cast<Canvas*>(this);
    for (Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    }
    return root;
}

float Canvas::EffectiveScaleFactor() const {
    if (renderMode == RenderMode::WorldSpace) return 1.0f;
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) {
        // Zero, negative, infinite and NaN factors become 1, because UpdateRootPose divides the
        // size by the result.
        return (std::isfinite(scaleFactor) && scaleFactor > 0.0f) ? scaleFactor : 1.0f;
    }
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // Written as !(x > 0) so that a NaN reference is caught as well.
    if (!(referenceResolution.x > 0.0f) || !(referenceResolution.y > 0.0f) || w <= 0.0f || h <= 0.0f)
        return 1.0f;
    const float match = Mathf::Clamp01(matchWidthOrHeight);
    const float logWidth = std::log2(w / referenceResolution.x);
    const float logHeight = std::log2(h / referenceResolution.y);
    // Blending logarithms lets opposite ratios cancel out. A 1600 x 300 screen with an 800 x 600
    // reference has ratios 2 and 0.5, so logs 1 and -1; match 0.5 gives 0 and scale 1, where a
    // plain average would give 1.25.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Camera* Canvas::eventCamera() const {
    // The root's mode and camera count; those set on a nested canvas are ignored here.
    const Canvas* root = rootCanvas();
    switch (root->renderMode) {
        case RenderMode::ScreenSpaceOverlay:
            return nullptr;
        case RenderMode::ScreenSpaceCamera:
            return root->worldCamera.get();
        case RenderMode::WorldSpace:
            return root->worldCamera ? root->worldCamera.get() : Camera::main();
    }
    return nullptr;
}

void Canvas::Layout() {
    UpdateRootPose();
    SyncTree(transform());
}

void Canvas::UpdateRootPose() {
    if (isRootCanvas()) {
        const float s = EffectiveScaleFactor();
        if (renderMode == RenderMode::WorldSpace) {
            // Posed by its own Transform.
        } else if (renderMode == RenderMode::ScreenSpaceCamera && worldCamera) {
            Camera& cam = *worldCamera;
            // Kept at or beyond the near plane, since anything closer would be clipped away.
            const float d = std::max(planeDistance, cam.nearClipPlane);
            // Height of the view in world units at distance d. A 60 degree perspective at d = 100
            // gives 2 * 100 * tan(30°), about 115.5; over 1080 pixels that is about 0.107 per
            // pixel. An orthographic view has the same height at any distance.
            const float worldHeight = cam.orthographic
                                          ? 2.0f * cam.orthographicSize
                                          : 2.0f * d * std::tan(cam.fieldOfView * 0.5f * Mathf::Deg2Rad);
            const float pixelsHigh = static_cast<float>(std::max(1, cam.pixelHeight()));
            const float metresPerPixel = worldHeight / pixelsHigh;
            // Scale is multiplied by s and size divided by it, so the canvas fills the view
            // whatever s is. With s = 2, a 1920 x 1080 view becomes a 960 x 540 layout.
            SetIfChanged(transform(), cam.position() + cam.forward() * d, cam.transform().rotation(),
                         Vector3::one() * (metresPerPixel * s));
            SetRect(rectTransform(), Vector2(static_cast<float>(cam.pixelWidth()), pixelsHigh) / s);
        } else {
            // Reached by overlays and by camera canvases without a live camera. With the pivot
            // centred, placing the middle at (w/2, h/2) puts the lower left corner at the origin.
            const float w = static_cast<float>(Screen::width());
            const float h = static_cast<float>(Screen::height());
            SetIfChanged(transform(), Vector3(w * 0.5f, h * 0.5f, 0.0f), Quaternion::identity(),
                         Vector3(s, s, 1.0f));
            SetRect(rectTransform(), Vector2(w, h) / s);
        }
    }
}

std::vector<Graphic*> Canvas::GraphicsInDrawingOrder() const {
    std::vector<Graphic*> out;
    if (isActiveAndEnabled()) CollectGraphics(transform(), out);
    return out;
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawingOrder() {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& ref : Registry()) {
        Canvas* c = ref.get();
        if (c && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    }
    // Overlays sort last, and a camera canvas without a camera counts as one, matching how
    // UpdateRootPose places it. Enable numbers differ between canvases, so equal sortingOrder
    // still gives a fixed order.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        const bool aOverlay = a->renderMode == RenderMode::ScreenSpaceOverlay ||
                              (a->renderMode == RenderMode::ScreenSpaceCamera && !a->worldCamera);
        const bool bOverlay = b->renderMode == RenderMode::ScreenSpaceOverlay ||
                              (b->renderMode == RenderMode::ScreenSpaceCamera && !b->worldCamera);
        if (aOverlay != bOverlay) return !aOverlay;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableOrder_ < b->enableOrder_;
    });
    return out;
}

void Canvas::ForceUpdateCanvases() {
    // Walks a separate list, so a change to the registry during a layout does not disturb the
    // loop.
    for (Canvas* c : RootCanvasesInDrawingOrder()) c->Layout();
}

}  // namespace engine
