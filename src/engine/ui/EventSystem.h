#pragma once
// EventSystem: routes pointer input (mouse buttons and touches) to UI objects.
//
// Put one in each scene that has UI; the last one enabled is current(). Each frame, after the input devices
// are latched and before Update, the UI system lays out the canvases and calls Process on the current event
// system, which:
//  - hit-tests the pointer's screen position against the graphics of every canvas, topmost first (canvases in
//    their drawing order, and inside a canvas later siblings and children above earlier ones). A graphic hit
//    must be a raycast target (Graphic::IsRaycastTarget); the first one hit takes the pointer, even when
//    nothing on it handles the event, so a panel blocks what is drawn below it;
//  - sends enter and exit as the hovered object changes, down on press, up on release, click when the release
//    falls on the object that received the press, begin drag once a pressed pointer moves `dragThreshold`
//    pixels from where it went down, drag on every later frame in which it moves, end drag on release, and
//    scroll for the mouse wheel. Within one frame a press comes before the frame's motion and the motion
//    before a release. A press and release inside one frame give both.
//  - selects the pressed object when it (or a parent) handles selection, and clears the selection on a press
//    over nothing that does (input fields take keyboard text while selected).
// Mouse pointers are processed only while the cursor is not locked (a locked cursor releases any held mouse
// pointer without a click). Touches are processed in the order the fingers touched.
//
// Main thread only.

#include <deque>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class Camera;
class GameObject;

class EventSystem : public Component {
public:
    // Pixels a pressed pointer must move before a drag starts.
    float dragThreshold = 10.0f;
    // Presses on the same object closer together than this (unscaled seconds) count up clickCount.
    float doubleClickTime = 0.3f;
    bool processMouse = true;
    bool processTouch = true;

    void OnEnable() override;
    void OnDisable() override;

    static EventSystem* current();

    // Routes this frame's pointer input (the UI system calls it once per frame).
    void Process();

    // Every raycast target under the screen point, topmost first; and the topmost alone (invalid when none).
    std::vector<RaycastResult> RaycastAll(const Vector2& screenPoint) const;
    RaycastResult Raycast(const Vector2& screenPoint) const;

    // The pointer (mouse: any negative id; a finger: its id) is over a UI object.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // Deselects the old object and selects the new one (null clears the selection).
    void SetSelectedGameObject(GameObject* object);

private:
    struct PointerState {
        int id = -1;
        PointerEventData::InputButton button = PointerEventData::InputButton::Left;
        bool down = false;
        Ref<GameObject> press;
        Ref<GameObject> rawPress;
        Ref<GameObject> drag;
        Ref<GameObject> lastPress;
        Ref<Camera> pressCamera;
        RaycastResult pressRaycast;
        Vector2 pressPosition{};
        bool dragging = false;
        bool eligibleForClick = false;
        bool useDragThreshold = true;
        int clickCount = 0;
        double clickTime = -1.0e9;
    };
    struct HoverState {
        int id = -1;
        Ref<GameObject> enter;
        std::vector<Ref<GameObject>> hovered;
    };
    struct Frame {
        RaycastResult hit;
        Vector2 position{};
        Vector2 delta{};
    };

    void LetGoOfEveryPointer();
    void ProcessMouse();
    void ProcessTouches();
    void ProcessButton(PointerState& s, const Frame& f, bool pressedEdge, bool downNow);
    void Press(PointerState& s, const Frame& f);
    void Drag(PointerState& s, const Frame& f);
    void Release(PointerState& s, const Frame& f, bool canceled);
    void UpdateHover(HoverState& h, const RaycastResult& hit, const Frame& f);
    PointerEventData MakeData(const PointerState& s, const Frame& f) const;
    PointerState& StateFor(int id, PointerEventData::InputButton button);
    HoverState& HoverFor(int id);

    std::deque<PointerState> pointers_;
    std::deque<HoverState> hovers_;
    Ref<GameObject> selected_;
    Vector2 lastMousePosition_{};
    bool hasLastMouse_ = false;
    // Process is running (a handler may switch this event system off meanwhile) and the let-go it then owes.
    int processing_ = 0;
    bool letGoAfterProcess_ = false;
};

}  // namespace engine
