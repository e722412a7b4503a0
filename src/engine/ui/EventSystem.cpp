/*
 * Turns mouse and touch state into calls on the handler components of UI objects. Process handles
 * the mouse and then the touches; both build a Frame with position, movement and raycast hit, and
 * pass it with the state of that pointer to Press, Drag and Release, while UpdateHover sends enter
 * and exit. Pointer and hover states last between calls, keyed by id: negative for the mouse, 0
 * upwards for fingers. Handlers may destroy objects or switch the system off, so objects are kept
 * as references and read again after calls, and the lists are cleared only once Process has
 * finished.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Cursor.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchscreen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {
namespace {

// In order of enabling, the latest at the back, which is where current() starts looking.
std::vector<Ref<EventSystem>>& Registry() {
    static std::vector<Ref<EventSystem>> registry;
    return registry;
}

// Calls fn on every active and enabled component of `target` that implements H. Returns whether any did.
template <class H, class Fn>
bool Execute(GameObject* target, Fn fn) {
    if (!target || !Object::IsAlive(target)) return false;
    bool any = false;
    for (Component* c : target->GetComponents<Component>()) {
        H* handler = dynamic_cast<H*>(c);
        // Tested right before each call, so a handler that an earlier one disabled is skipped.
        if (!handler || !c->isActiveAndEnabled()) continue;
        any = true;
        fn(*handler);
    }
    return any;
}

// The first object from `start` upwards with an active and enabled component implementing H.
template <class H>
GameObject* GetEventHandler(GameObject* start) {
    for (GameObject* go = start; go != nullptr;) {
        for (Component* c : go->GetComponents<Component>()) {
            if (dynamic_cast<H*>(c) && c->isActiveAndEnabled()) return go;
        }
        Transform* parent = go->transform().parent();
        go = parent ? &parent->gameObject() : nullptr;
    }
    return nullptr;
}

// Sends to the first handler from `start` upwards; returns the object that handled it.
template <class H, class Fn>
GameObject* ExecuteHierarchy(GameObject* start, Fn fn) {
    GameObject* target = GetEventHandler<H>(start);
    if (target) Execute<H>(target, fn);
    return target;
}

}  // namespace

void EventSystem::OnEnable() {
    auto& reg = Registry();
    // Enabling again moves this system to the back of the list, which makes it the current one.
    std::erase_if(reg, [this](const Ref<EventSystem>& e) { return !e || e.get() == this; });
    reg.emplace_back(this);
    // Forgets the old position, so that the first movement is not a jump from where the mouse was
    // before the system was disabled.
    hasLastMouse_ = false;
}

void EventSystem::OnDisable() {
    std::erase_if(Registry(), [this](const Ref<EventSystem>& e) { return !e || e.get() == this; });
    // Switched off by a handler of its own events (a button that hides the panel holding the event system):
    // Process is still walking the pointer list, so the let-go waits until it returns.
    if (processing_ > 0) {
        letGoAfterProcess_ = true;
        return;
    }
    LetGoOfEveryPointer();
}

void EventSystem::LetGoOfEveryPointer() {
    // Pointers held when the event system goes away are let go without clicks.
    Frame none;
    for (PointerState& s : pointers_) {
        // The empty frame has no hit and the release counts as canceled: pointer-up and end-drag
        // are still sent, a click is not.
        if (s.down) Release(s, none, true);
        s.down = false;
    }
    // An empty hit makes every object still hovered receive its exit.
    for (HoverState& h : hovers_) UpdateHover(h, RaycastResult{}, none);
    pointers_.clear();
    hovers_.clear();
}

EventSystem* EventSystem::current() {
    auto& reg = Registry();
    for (auto it = reg.rbegin(); it != reg.rend(); ++it) {
        if (EventSystem* e = it->get(); e && e->isActiveAndEnabled()) return e;
    }
    return nullptr;
}

// Walks canvases and graphics from the last drawn to the first, so the results run from top to
// bottom.
std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screenPoint) const {
    std::vector<RaycastResult> results;
    const std::vector<Canvas*> canvases = Canvas::RootCanvasesInDrawingOrder();
    int depth = 0;
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        Camera* cam = (*c)->eventCamera();
        if ((*c)->renderMode == RenderMode::WorldSpace && !cam) continue;  // nothing to see it through
        const std::vector<Graphic*> graphics = (*c)->GraphicsInDrawingOrder();
        // The depth also counts graphics that are no target or are missed, so it orders results
        // but may have gaps: a non-target on top takes 0 and the target below it gets 1.
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g, ++depth) {
            Graphic* graphic = *g;
            if (!graphic->IsRaycastTarget()) continue;
            RectTransform* rt = graphic->rectTransform();
            if (!RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, cam)) continue;
            RaycastResult r;
            r.gameObject = &graphic->gameObject();
            r.graphic = graphic;
            r.canvas = *c;
            r.screenPosition = screenPoint;
            RectTransformUtility::ScreenPointToWorldPointInRectangle(*rt, screenPoint, cam, r.worldPosition);
            r.depthFromTop = depth;
            results.push_back(std::move(r));
        }
    }
    return results;
}

RaycastResult EventSystem::Raycast(const Vector2& screenPoint) const {
    std::vector<RaycastResult> all = RaycastAll(screenPoint);
    // The first result is the topmost one.
    return all.empty() ? RaycastResult{} : all.front();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    // The mouse buttons share one hover state under -1, so any negative id is mapped to it. The
    // answer comes from the last hover update, not from a new raycast.
    const int id = pointerId < 0 ? -1 : pointerId;
    for (const HoverState& h : hovers_) {
        if (h.id == id) return static_cast<bool>(h.enter);
    }
    return false;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    if (selected_.get() == object) return;
    GameObject* old = selected_.get();
    // Stored before the handlers run, so that OnDeselect already sees the new selection and may
    // change it.
    selected_ = object;
    Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    // If OnDeselect selected something else, this object is no longer selected and must not be
    // told that it is.
    if (object && selected_.get() == object)
        Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

// Creates the state at first use; `button` matters only then.
EventSystem::PointerState& EventSystem::StateFor(int id, PointerEventData::InputButton button) {
    for (PointerState& s : pointers_) {
        if (s.id == id) return s;
    }
    PointerState& s = pointers_.emplace_back();
    s.id = id;
    s.button = button;
    return s;
}

EventSystem::HoverState& EventSystem::HoverFor(int id) {
    for (HoverState& h : hovers_) {
        if (h.id == id) return h;
    }
    HoverState& h = hovers_.emplace_back();
    h.id = id;
    return h;
}

// Joins what the press stored with the hit and movement of this frame. The result is a snapshot,
// so callers build a new one after changing the state.
PointerEventData EventSystem::MakeData(const PointerState& s, const Frame& f) const {
    PointerEventData d;
    d.pointerId = s.id;
    d.button = s.button;
    d.position = f.position;
    d.delta = f.delta;
    d.pressPosition = s.pressPosition;
    d.pressEventCamera = s.pressCamera.get();
    d.enterEventCamera = f.hit.canvas ? f.hit.canvas->eventCamera() : nullptr;
    d.pointerPress = s.press.get();
    d.rawPointerPress = s.rawPress.get();
    d.pointerDrag = s.drag.get();
    d.pointerEnter = f.hit.gameObject.get();
    d.pointerCurrentRaycast = f.hit;
    d.pointerPressRaycast = s.pressRaycast;
    d.eligibleForClick = s.eligibleForClick;
    d.dragging = s.dragging;
    d.useDragThreshold = s.useDragThreshold;
    d.clickCount = s.clickCount;
    d.clickTime = s.clickTime;
    return d;
}

void EventSystem::Process() {
    // A counter rather than a flag, so that a Process call made from within a handler does not
    // clear the lists the outer call is still walking.
    ++processing_;
    if (processMouse) ProcessMouse();
    // A mouse handler may have switched the system off.
    if (processTouch && isActiveAndEnabled()) ProcessTouches();
    --processing_;
    if (processing_ == 0 && letGoAfterProcess_) {
        letGoAfterProcess_ = false;
        // If a handler switched the system off and on again, it is active here and the pointers
        // are kept.
        if (!isActiveAndEnabled()) LetGoOfEveryPointer();
    }
}

void EventSystem::ProcessMouse() {
    const Mouse& mouse = Mouse::current();
    Frame f;
    f.position = mouse.position();
    // Movement is measured between calls; the device's own delta serves only when there is no
    // earlier position.
    f.delta = hasLastMouse_ ? f.position - lastMousePosition_ : mouse.delta();
    lastMousePosition_ = f.position;
    hasLastMouse_ = true;

    // A locked cursor points at nothing: held buttons are let go without clicks and the hover is
    // emptied. Fingers, with ids from 0, are not touched. The position was stored above, so
    // unlocking causes no jump.
    if (Cursor::lockState == CursorLockMode::Locked) {
        Frame none;
        for (PointerState& s : pointers_) {
            if (s.id < 0 && s.down) {
                Release(s, none, true);
                s.down = false;
            }
        }
        UpdateHover(HoverFor(-1), RaycastResult{}, none);
        return;
    }

    f.hit = Raycast(f.position);
    // Done before the buttons, so an object gets its enter before its pointer-down.
    UpdateHover(HoverFor(-1), f.hit, f);
    using B = PointerEventData::InputButton;
    static constexpr std::pair<MouseButton, B> kButtons[] = {
        {MouseButton::Left, B::Left}, {MouseButton::Right, B::Right}, {MouseButton::Middle, B::Middle}};
    for (const auto& [device, button] : kButtons) {
        const ButtonControl& c = mouse.button(device);
        // A separate state for each button lets one be held or dragged while another is clicked.
        PointerState& s = StateFor(-1 - static_cast<int>(button), button);
        ProcessButton(s, f, c.wasPressedThisFrame(), c.isPressed());
        if (!isActiveAndEnabled()) return;  // a handler switched the event system off
    }
    if (mouse.scroll().sqrMagnitude() > 0.0f && f.hit.gameObject) {
        PointerEventData d = MakeData(StateFor(-1, B::Left), f);
        d.scrollDelta = mouse.scroll();
        // Goes to the nearest scroll handler at or above the hit, so scrolling over an item
        // reaches the list around it.
        ExecuteHierarchy<IScrollHandler>(f.hit.gameObject.get(), [&](IScrollHandler& h) { h.OnScroll(d); });
    }
}

void EventSystem::ProcessTouches() {
    const std::vector<Touch> touches = Touchscreen::current().touches();
    std::vector<int> seen;
    for (const Touch& t : touches) {
        seen.push_back(t.fingerId);
        Frame f;
        f.position = t.position;
        f.delta = t.deltaPosition;
        const bool lifted = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        f.hit = Raycast(f.position);
        PointerState& s = StateFor(t.fingerId, PointerEventData::InputButton::Left);
        // A lifted finger skips this, since its hover is emptied below.
        if (!lifted) UpdateHover(HoverFor(t.fingerId), f.hit, f);
        // The test of `down` keeps a repeated Began for the same finger from pressing twice.
        if (t.phase == TouchPhase::Began && !s.down) {
            Press(s, f);
            s.down = true;
        }
        // Runs before the release, so movement in the finger's last frame still reaches the drag
        // handler.
        if (s.down && f.delta.sqrMagnitude() > 0.0f) Drag(s, f);
        if (lifted) {
            // A canceled touch gets its pointer-up but no click.
            if (s.down) Release(s, f, t.phase == TouchPhase::Canceled);
            s.down = false;
            UpdateHover(HoverFor(t.fingerId), RaycastResult{}, f);
        }
        if (!isActiveAndEnabled()) return;  // a handler switched the event system off
    }
    // Fingers that vanished without an end (device reset) are let go without clicks.
    Frame none;
    for (PointerState& s : pointers_) {
        if (s.id >= 0 && s.down && std::find(seen.begin(), seen.end(), s.id) == seen.end()) {
            Release(s, none, true);
            s.down = false;
            UpdateHover(HoverFor(s.id), RaycastResult{}, none);
        }
    }
    // Finger states last only as long as the touch, while mouse states stay and keep their click
    // counts. Erasing waits until here because the loops above hold references to the entries.
    std::erase_if(pointers_, [](const PointerState& s) { return s.id >= 0 && !s.down; });
    std::erase_if(hovers_, [](const HoverState& h) { return h.id >= 0 && !h.enter && h.hovered.empty(); });
}

// Pressed and let go within one frame arrives as pressedEdge true and downNow false: Press and
// Release then both run, so a quick click is not lost.
void EventSystem::ProcessButton(PointerState& s, const Frame& f, bool pressedEdge, bool downNow) {
    if (pressedEdge) {
        if (s.down) Release(s, f, false);  // let go and pressed again within one frame
        Press(s, f);
        s.down = true;
    }
    if (s.down && f.delta.sqrMagnitude() > 0.0f) Drag(s, f);
    if (s.down && !downNow) {
        Release(s, f, false);
        s.down = false;
    }
}

void EventSystem::Press(PointerState& s, const Frame& f) {
    GameObject* target = f.hit.gameObject.get();
    // The old press is wiped before any handler runs, so the data they receive describes this
    // press only.
    s.pressPosition = f.position;
    s.eligibleForClick = true;
    s.dragging = false;
    s.useDragThreshold = true;
    s.pressRaycast = f.hit;
    s.pressCamera = f.hit.canvas ? f.hit.canvas->eventCamera() : nullptr;
    s.press.reset();
    s.rawPress = target;
    s.drag.reset();

    // Pressing where nothing can be selected gives null here, which clears the selection.
    GameObject* selectable = target ? GetEventHandler<ISelectHandler>(target) : nullptr;
    if (selectable != selected_.get()) SetSelectedGameObject(selectable);

    PointerEventData d = MakeData(s, f);
    GameObject* newPress = target ? ExecuteHierarchy<IPointerDownHandler>(
                                        target, [&](IPointerDownHandler& h) { h.OnPointerDown(d); })
                                  : nullptr;
    // An object that handles clicks but not pointer-down still becomes the pressed object,
    // otherwise Release would never click it.
    if (!newPress && target) newPress = GetEventHandler<IPointerClickHandler>(target);

    const double now = Time::unscaledTime;
    // Presses on the same object, each less than doubleClickTime after the one before, count 1, 2,
    // 3; a longer gap or another object starts again at 1. lastPress was stored by Release, and
    // clickTime is still that of the previous press.
    if (newPress && newPress == s.lastPress.get() && now - s.clickTime < doubleClickTime) {
        ++s.clickCount;
    } else {
        s.clickCount = 1;
    }
    s.clickTime = now;
    s.press = newPress;
    // Read back from the event data, so an OnPointerDown handler can turn the threshold off and
    // have dragging start at the first movement.
    s.useDragThreshold = d.useDragThreshold;
    // Looked up separately from the press, so a button can be the pressed object while an area
    // around it is the dragged one.
    s.drag = target ? GetEventHandler<IDragHandler>(target) : nullptr;
}

void EventSystem::Drag(PointerState& s, const Frame& f) {
    GameObject* dragObject = s.drag.get();
    // Without a drag handler, movement changes nothing and a click may still follow.
    if (!dragObject) return;
    if (!s.dragging) {
        // Both sides are squared, which saves a square root. With a threshold of 10, a move of (6,
        // 8) gives 100, which is not below 100, so the drag starts.
        const float moved = (f.position - s.pressPosition).sqrMagnitude();
        if (s.useDragThreshold && moved < dragThreshold * dragThreshold) return;
        PointerEventData d = MakeData(s, f);
        // The state is marked as dragging only after the handlers have run, so the flag is set by
        // hand in their data.
        d.dragging = true;
        Execute<IBeginDragHandler>(dragObject, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        s.dragging = true;
    }
    // Applies when the objects differ. When one object is both pressed and dragged it stays
    // pressed, and a click can follow the drag.
    if (GameObject* pressed = s.press.get(); pressed && pressed != dragObject) {
        // The drag takes the pointer from the pressed object: it is let go, and no click follows.
        PointerEventData d = MakeData(s, f);
        Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        s.eligibleForClick = false;
        s.press.reset();
        s.rawPress.reset();
    }
    // Read again because the handlers above may have destroyed the object. The frame that starts a
    // drag also sends its first OnDrag.
    dragObject = s.drag.get();
    if (!dragObject) return;
    PointerEventData d = MakeData(s, f);
    Execute<IDragHandler>(dragObject, [&](IDragHandler& h) { h.OnDrag(d); });
}

// Sends pointer-up, then the click if one is due, then end-drag. It resets the press and the drag
// but leaves `down` to the caller.
void EventSystem::Release(PointerState& s, const Frame& f, bool canceled) {
    GameObject* pressed = s.press.get();
    PointerEventData d = MakeData(s, f);
    Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* target = f.hit.gameObject.get();
    // A click needs the release to lead to the same object as the press. Letting go over a
    // button's label finds the button by going upwards and clicks it; letting go elsewhere finds
    // another handler or none.
    GameObject* clickHandler = target ? GetEventHandler<IPointerClickHandler>(target) : nullptr;
    // Read again, since OnPointerUp may have destroyed the pressed object.
    pressed = s.press.get();
    if (!canceled && pressed && pressed == clickHandler && s.eligibleForClick) {
        PointerEventData c = MakeData(s, f);
        Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(c); });
    }
    if (GameObject* dragObject = s.drag.get(); dragObject && s.dragging) {
        PointerEventData e = MakeData(s, f);
        Execute<IEndDragHandler>(dragObject, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    }
    // Kept for the click count of the next press. After a drag has taken the press away this is
    // empty, so counting starts again at 1.
    s.lastPress = s.press;
    s.press.reset();
    s.rawPress.reset();
    s.drag.reset();
    s.dragging = false;
    s.eligibleForClick = false;
}

void EventSystem::UpdateHover(HoverState& h, const RaycastResult& hit, const Frame& f) {
    GameObject* target = hit.gameObject.get();
    std::vector<GameObject*> chain;
    // The hover covers the hit object and all its ancestors, innermost first, so a panel stays
    // hovered while the pointer moves among its children.
    for (GameObject* go = target; go != nullptr;) {
        chain.push_back(go);
        Transform* parent = go->transform().parent();
        go = parent ? &parent->gameObject() : nullptr;
    }
    std::vector<GameObject*> old;
    for (const Ref<GameObject>& r : h.hovered) {
        if (GameObject* go = r.get()) old.push_back(go);
    }
    // The size test notices hovered objects that have been destroyed; they are then dropped from
    // the stored list even if the target is the same.
    if (target == h.enter.get() && old.size() == h.hovered.size() && old == chain) return;

    // A blank state, so hover events carry no press or drag data.
    PointerState probe;
    probe.id = h.id;
    Frame frame = f;
    frame.hit = hit;
    PointerEventData d = MakeData(probe, frame);
    // Exits go out before enters, and objects in both chains get neither. Moving from B to C, both
    // children of A, sends an exit to B and an enter to C, and nothing to A.
    for (GameObject* go : old) {
        if (std::find(chain.begin(), chain.end(), go) == chain.end()) {
            Execute<IPointerExitHandler>(go, [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
        }
    }
    for (GameObject* go : chain) {
        if (std::find(old.begin(), old.end(), go) == old.end()) {
            Execute<IPointerEnterHandler>(go, [&](IPointerEnterHandler& x) { x.OnPointerEnter(d); });
        }
    }
    // Stored after the handlers have run, so IsPointerOverGameObject called from one of them still
    // answers for the previous hover.
    h.enter = target;
    h.hovered.clear();
    for (GameObject* go : chain) h.hovered.emplace_back(go);
}

}  // namespace engine
