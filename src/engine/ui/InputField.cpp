/*
 * Edits one line of UTF-8 text while the field has focus. Changes to the text go through Set,
 * which cuts to the limit, compares, stores, refreshes the display and only then notifies. Focus
 * comes from a click, a selection or a direct call, and EndEdit closes the edit once, whichever
 * path gets there first. Update builds each frame's result in a copy, so one frame of typing gives
 * at most one change notification.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// UTF-8 continuation bytes have the form 10xxxxxx; any other byte counts as the start of a
// character.
bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

// Removes the last character (a lead byte and its continuation bytes).
void PopCharacter(std::string& s) {
    while (!s.empty()) {
        const char c = s.back();
        s.pop_back();
        if (!IsContinuationByte(c)) break;
    }
}

}  // namespace

int InputField::CharacterCount(std::string_view text) {
    int count = 0;
    for (char c : text) {
        if (!IsContinuationByte(c)) ++count;
    }
    return count;
}

std::string InputField::Truncate(std::string_view text, int count) {
    if (count <= 0) return {};
    int seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsContinuationByte(text[i])) {
            // The cut waits for the start of the next character, so the last one kept is whole:
            // "aéb" cut to 2 gives three bytes.
            if (seen == count) return std::string(text.substr(0, i));
            ++seen;
        }
    }
    return std::string(text);
}

void InputField::Start() {
    UpdateDisplay();
}

void InputField::Set(std::string_view value, bool notify) {
    // Copied before text_ is assigned, because SetCharacterLimit passes text_ itself as the value.
    std::string v = characterLimit_ > 0 ? Truncate(value, characterLimit_) : std::string(value);
    // Compared after the cut, so typing at the end of a full field neither changes the text nor
    // notifies.
    if (v == text_) return;
    text_ = std::move(v);
    UpdateDisplay();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string_view value) {
    Set(value, true);
}

void InputField::SetTextWithoutNotify(std::string_view value) {
    Set(value, false);
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    Set(text_, true);
}

void InputField::UpdateDisplay() {
    if (Text* t = textComponent.get()) t->text = text_;
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(&gameObject());
    focused_ = true;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    EventSystem* es = EventSystem::current();
    if (es && es->currentSelectedGameObject() == &gameObject()) {
        es->SetSelectedGameObject(nullptr);  // ends the edit through OnDeselect
    }
    // Needed when the field was focused but was not the selected object; after an edit already
    // ended by OnDeselect it does nothing.
    EndEdit();
}

void InputField::EndEdit() {
    if (!focused_) return;
    // Cleared before the callback, so a listener that deactivates the field again does not end the
    // edit twice.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    ActivateInputField();
}

void InputField::OnSelect() {
    if (IsInteractable()) focused_ = true;
}

void InputField::OnDeselect() {
    EndEdit();
}

void InputField::OnDisable() {
    DeactivateInputField();
}

void InputField::Update() {
    if (!focused_) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    if (readOnly) return;
    std::string next = text_;
    bool end = false;
    for (char c : Input::inputString()) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '\n' || c == '\r') {
            end = true;
            break;
        }
        if (u < 0x20u || u == 0x7Fu) continue;  // control characters
        next.push_back(c);
    }
    // Comes after the typed text, so Backspace removes a character typed in the same frame first.
    if (Input::GetKeyDown(KeyCode::Backspace)) PopCharacter(next);
    // Stored before the edit can end below, so onEndEdit receives this frame's typing too.
    SetText(next);
    if (end || Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter) ||
        Input::GetKeyDown(KeyCode::Escape)) {
        DeactivateInputField();
    }
}

}  // namespace engine
