#pragma once
// Dropdown: a choice among text options. `value` is the index of the chosen option; the caption (captionText,
// captionImage) shows it after RefreshShownValue, which SetValue does too.
//
// SetValue clamps the index to the options (0 with no options), so a stale stored index picks the last option
// instead of reading past the list; it notifies onValueChanged when the index changes. SetValueWithoutNotify
// does not notify. Options changed directly in `options` are shown at the next RefreshShownValue.
//
// A click while interactable opens the list (Show) or closes it (Hide); the front end draws the open list
// below the dropdown and calls SelectOption with the option the player picks (the autopilot and tests call it
// too). Main thread only.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Image;
class Text;

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::string image;  // sprite name, may be empty
    };

    std::vector<OptionData> options;
    UIEvent<int> onValueChanged;
    Ref<Text> captionText;
    Ref<Image> captionImage;

    void Start() override;

    int value() const { return value_; }
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    void RefreshShownValue();

    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& more);
    void ClearOptions();

    bool IsExpanded() const { return expanded_; }
    void Show();
    void Hide();
    // Picks option `index` from the open list: SetValue(index), then Hide.
    void SelectOption(int index);

    void OnPointerClick(PointerEventData& eventData) override;

private:
    void Set(int index, bool notify);

    int value_ = 0;
    bool expanded_ = false;
};

}  // namespace engine
