#pragma once
// The keyboard device: one ButtonControl per Key and the text typed during the frame (for input fields).
// Fed through the raw entry points (SetKey, AddText) by the front end or the scripted device; latched at the
// frame start by the input system. Main thread only.

#include <array>
#include <string>
#include <string_view>

#include "engine/input/ButtonControl.h"
#include "engine/input/Key.h"

namespace engine {

class Keyboard {
public:
    // The process's keyboard (always present).
    static Keyboard& current();

    // Raw feed.
    void SetKey(Key key, bool down);
    // Text typed since the last latch, UTF-8 (the window's text-input events).
    void AddText(std::string_view utf8);
    // Every key up at once (the window lost focus).
    void ReleaseAllKeys();

    // Frame state.
    const ButtonControl& key(Key key) const;
    const ButtonControl& operator[](Key k) const { return key(k); }
    // Some key is held / went down this frame.
    bool anyKeyPressed() const;
    bool anyKeyWasPressedThisFrame() const;
    // Text typed since the previous frame.
    const std::string& textThisFrame() const { return text_; }

    // Frame start (input system) and clean slate (tests).
    void Latch();
    void Reset();

private:
    std::array<ButtonControl, kKeyCount> keys_{};
    std::string rawText_;
    std::string text_;
};

}  // namespace engine
