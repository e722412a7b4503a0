#pragma once
// Receiver of selection changes: implement it on a Component. The event system calls OnSelect when the object
// became the event system's selected object (clicked, or set by code). Main thread only.

namespace engine {

class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};

}  // namespace engine
