/*
 * Collects raw key states and typed text as they arrive, and publishes them to readers at Latch,
 * so text added during a frame shows up only after the next one.
 */
#include "engine/input/Keyboard.h"

#include "engine/core/ResetHooks.h"

namespace engine {

Keyboard& Keyboard::current() {
    static Keyboard keyboard;
    return keyboard;
}

void Keyboard::SetKey(Key k, bool down) {
    const int i = static_cast<int>(k);
    // Slot 0 is never fed, which lets key() hand it out as a control that stays up.
    if (i <= 0 || i >= kKeyCount) return;
    keys_[static_cast<std::size_t>(i)].SetRaw(down);
}

void Keyboard::AddText(std::string_view utf8) {
    rawText_.append(utf8);
}

void Keyboard::ReleaseAllKeys() {
    // Changes the raw state only; text already typed stays queued.
    for (ButtonControl& b : keys_) b.SetRaw(false);
}

const ButtonControl& Keyboard::key(Key k) const {
    const int i = static_cast<int>(k);
    if (i <= 0 || i >= kKeyCount) return keys_[0];  // Key::None: never pressed
    return keys_[static_cast<std::size_t>(i)];
}

bool Keyboard::anyKeyPressed() const {
    for (const ButtonControl& b : keys_) {
        if (b.isPressed()) return true;
    }
    return false;
}

bool Keyboard::anyKeyWasPressedThisFrame() const {
    for (const ButtonControl& b : keys_) {
        if (b.wasPressedThisFrame()) return true;
    }
    return false;
}

void Keyboard::Latch() {
    for (ButtonControl& b : keys_) b.Latch();
    text_ = std::move(rawText_);
    // A moved-from string has no guaranteed content, so it is emptied explicitly before new text
    // is appended.
    rawText_.clear();
}

void Keyboard::Reset() {
    for (ButtonControl& b : keys_) b.Reset();
    rawText_.clear();
    text_.clear();
}

// Back to the defaults between test worlds (engine/core/ResetHooks.h).
const ResetHooks::Registrar kResetHook("Keyboard", [] { Keyboard::current().Reset(); });

}  // namespace engine
