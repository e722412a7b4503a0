#pragma once
// Receiver of selection changes: implement it on a Component. The event system calls OnDeselect when the
// object stopped being the selected object. Main thread only.

namespace engine {

class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

}  // namespace engine
