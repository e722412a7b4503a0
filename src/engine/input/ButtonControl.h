#pragma once
// One button of an input device (a key, a mouse button, a gamepad button).
//
// It holds two states. The raw state is written by whoever feeds the device (the desktop front end from its
// window events, the scripted device in tests and the autopilot) at any moment between frames. The frame
// state is latched from it once per frame, at the frame start (InputSystem::PollInput), and is what every
// reader sees for the whole frame, so "pressed this frame" has one meaning from Update to OnGUI. A press and
// a release that both arrive between two latches are both reported in the next frame (a quick tap is never
// lost).
//
// Main thread only.

namespace engine {

class ButtonControl {
public:
    // Raw feed: the button is now down (true) or up (false). Repeated calls with the same state do nothing.
    void SetRaw(bool down);
    bool raw() const { return raw_; }

    // Frame start: the raw state and the edges gathered since the last latch become the frame state.
    void Latch();
    // Back to released with no pending edges (focus loss, tests).
    void Reset();

    // Down during this frame.
    bool isPressed() const { return down_; }
    // Went down since the previous frame (also true when it went down and up again in between).
    bool wasPressedThisFrame() const { return pressed_; }
    // Went up since the previous frame.
    bool wasReleasedThisFrame() const { return released_; }
    // Down during the previous frame.
    bool wasDownLastFrame() const { return prevDown_; }

private:
    bool raw_ = false;
    bool rawPressed_ = false;
    bool rawReleased_ = false;
    bool down_ = false;
    bool prevDown_ = false;
    bool pressed_ = false;
    bool released_ = false;
};

}  // namespace engine
