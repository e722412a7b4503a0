/*
 * Keeps one shared event, which GUI changes through Mutable and other code reads.
 */
#include "engine/ui/Event.h"

namespace engine {

Event& Event::Mutable() {
    static Event event;
    return event;
}

const Event& Event::current() {
    return Mutable();
}

}  // namespace engine
