#pragma once
// InputField: a single line of text the player types.
//
// The text is UTF-8 and holds at most characterLimit characters (code points; 0 = no limit): SetText and
// typing cut anything beyond, never inside a character. SetText notifies onValueChanged when the text
// changes; SetTextWithoutNotify does not.
//
// Editing: a click (or ActivateInputField) focuses the field, making it the event system's selected object.
// While focused and interactable, every frame's typed text (Input::inputString) is appended, Backspace
// removes the last character, and Enter or Escape ends the edit; losing the selection ends it too. Ending an
// edit calls onEndEdit with the text (switching the field off stops editing without it). Control characters
// in typed text are dropped. `textComponent` shows the text, `placeholder` is shown while the text is empty.
// Main thread only.

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/ui/IDeselectHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/ISelectHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Graphic;
class Text;

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    bool readOnly = false;

    void Start() override;
    void Update() override;
    void OnDisable() override;

    const std::string& text() const { return text_; }
    void SetText(std::string_view value);
    void SetTextWithoutNotify(std::string_view value);
    int characterLimit() const { return characterLimit_; }
    // Negative limits count as 0 (no limit); a smaller limit cuts the current text (notifying).
    void SetCharacterLimit(int limit);

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;

    // Number of UTF-8 characters (code points) in `text`, and `text` cut to at most `count` of them.
    static int CharacterCount(std::string_view text);
    static std::string Truncate(std::string_view text, int count);

private:
    void Set(std::string_view value, bool notify);
    void EndEdit();
    void UpdateDisplay();

    std::string text_;
    int characterLimit_ = 0;
    bool focused_ = false;
};

}  // namespace engine
