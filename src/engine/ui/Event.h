#pragma once
// The event being handled by the immediate-mode GUI. The model runs one pass per frame, a Repaint pass, so
// inside OnGUI `Event::current().type` is EventType::Repaint; outside the pass it is EventType::Ignore.
// `mousePosition` is the mouse in GUI space (pixels, origin top-left, y down).

#include "engine/math/Vector2.h"

namespace engine {

enum class EventType {
    MouseDown,
    MouseUp,
    MouseDrag,
    KeyDown,
    KeyUp,
    ScrollWheel,
    Repaint,
    Layout,
    Ignore,
    Used
};

class Event {
public:
    EventType type = EventType::Ignore;
    Vector2 mousePosition{};

    static const Event& current();

private:
    friend class GUI;
    static Event& Mutable();
};

}  // namespace engine
