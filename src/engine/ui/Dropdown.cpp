/*
 * Keeps a chosen index in step with a list of options and mirrors it in the caption. SetValue,
 * SetValueWithoutNotify and SelectOption all go through Set, while clicks only toggle the expanded
 * flag.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"

namespace engine {

void Dropdown::Start() {
    RefreshShownValue();
}

void Dropdown::Set(int index, bool notify) {
    const int last = static_cast<int>(options.size()) - 1;
    // With three options, 7 becomes 2 and -1 becomes 0.
    const int v = last < 0 ? 0 : std::clamp(index, 0, last);
    if (v == value_) {
        // The options may have been edited under the same index, so the caption is refreshed even
        // without a change.
        RefreshShownValue();
        return;
    }
    value_ = v;
    // Value and caption are up to date before listeners run.
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::SetValue(int index) {
    Set(index, true);
}

void Dropdown::SetValueWithoutNotify(int index) {
    Set(index, false);
}

void Dropdown::RefreshShownValue() {
    // `options` is public and may have shrunk since the index was set; the caption is then
    // emptied.
    const bool has = value_ >= 0 && value_ < static_cast<int>(options.size());
    if (Text* caption = captionText.get())
        caption->text = has ? options[static_cast<std::size_t>(value_)].text : "";
    if (Image* image = captionImage.get()) {
        image->sprite = has ? options[static_cast<std::size_t>(value_)].image : "";
        image->SetEnabled(!image->sprite.empty());
    }
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) options.push_back({t, {}});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

// Resets the index without notifying onValueChanged.
void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::Show() {
    if (IsInteractable()) expanded_ = true;
}

void Dropdown::Hide() {
    expanded_ = false;
}

void Dropdown::SelectOption(int index) {
    // Listeners run before Hide, so they still see the list expanded.
    SetValue(index);
    Hide();
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    if (expanded_) {
        Hide();
    } else {
        Show();
    }
}

}  // namespace engine
