// Widgets: slider values and notifications (by code and by pointer), dropdown choice and caption, toggle, and
// the input field's character limit and typing.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/input/Key.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace ruzo::test {
namespace {

using engine::Vector2;

class WidgetTest : public UIFixture {
public:
    template <class T>
    T* Widget(const std::string& name, float x, float y, float w, float h) {
        // A new object is created under the canvas on each call, even when the name repeats, and
        // the world owns it. The numbers are canvas coordinates from its lower-left corner.
        return Place(canvasObject(), name, x, y, w, h)->template AddComponent<T>();
    }
};

TEST_F(WidgetTest, SliderClampsRoundsAndNotifiesOnChangeOnly) {
    struct Case {
        float min, max;
        bool whole;
        float set;
        bool notify;  // SetValue or SetValueWithoutNotify
        float expected;
        bool heard;
    };
    // NaN is unequal even to itself, so an ordinary comparison cannot check it. The last case
    // therefore compares the slider with the value it held before the call.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases = {
        {0, 1, false, 0.25f, true, 0.25f, true},
        {0, 1, false, 2.0f, true, 1.0f, true},    // clamped to the maximum
        {0, 1, false, -1.0f, true, 0.0f, false},  // clamped to 0, which it already was
        {0, 1, false, 0.5f, false, 0.5f, false},  // without notification
        {0, 10, true, 2.5f, true, 2.0f, true},    // whole numbers round half to even
        {0, 10, true, 3.5f, true, 4.0f, true},
        {5, 2, false, 9.0f, true, 5.0f, true},  // a reversed range still bounds the value
        {0, 1, false, nan, true, 0.0f, false},  // refused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.set) + " in [" + std::to_string(c.min) + ", " + std::to_string(c.max) +
                     "]");
        // Each case gets its own slider, so no value or listener carries over from the case
        // before.
        auto* slider = Widget<engine::Slider>("slider", 0, 0, 100, 20);
        slider->SetMinValue(c.min);
        slider->SetMaxValue(c.max);
        slider->SetWholeNumbers(c.whole);
        // Read after the range and rounding are set, because those setters may move the value
        // themselves. The listener is added later still, so it hears only the call under test.
        const float before = slider->value();
        std::vector<float> heard;
        // The lambda refers to heard, which lasts for one pass of the loop while the slider stays
        // in the world. The slider must not change once the pass ends.
        slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
        if (c.notify) {
            slider->SetValue(c.set);
        } else {
            slider->SetValueWithoutNotify(c.set);
        }
        EXPECT_FLOAT_EQ(slider->value(), std::isnan(c.set) ? before : c.expected);
        // Vectors of floats compare exactly, without the tolerance of EXPECT_FLOAT_EQ. The
        // expected values here, such as 0.25 and 4, have exact binary forms.
        EXPECT_EQ(heard, c.heard ? std::vector<float>{c.expected} : std::vector<float>{});
    }
}

TEST_F(WidgetTest, SliderRangeChangeReclampsAndListenersCanBeReplaced) {
    auto* slider = Widget<engine::Slider>("slider", 0, 0, 100, 20);
    // Set before a listener exists, so the 0.8 is not recorded. Lowering the maximum to 0.5 must
    // then move the value and report 0.5 once.
    slider->SetValue(0.8f);
    std::vector<float> first, second;
    slider->onValueChanged.AddListener([&](float v) { first.push_back(v); });
    slider->SetMaxValue(0.5f);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    EXPECT_EQ(first, std::vector<float>{0.5f});

    slider->onValueChanged.RemoveAllListeners();
    slider->onValueChanged.AddListener([&](float v) { second.push_back(v); });
    slider->SetValue(0.2f);
    // The first list still holds only the 0.5 from the range change, which shows that its listener
    // was really detached and not just joined by the second.
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(second, std::vector<float>{0.2f});
}

TEST_F(WidgetTest, SliderFollowsThePointerAndMovesItsFill) {
    auto* slider = Widget<engine::Slider>("slider", 100, 100, 400, 40);
    slider->AddComponent<engine::Image>();
    engine::RectTransform* area = Place(&slider->gameObject(), "fillArea", 0, 0, 400, 40);
    // The fill starts with no size of its own, so its width comes from the anchors that the slider
    // moves.
    engine::RectTransform* fill = Place(&area->gameObject(), "fill", 0, 0, 0, 0);
    fill->AddComponent<engine::Image>();
    slider->fillRect = fill;
    slider->SetMinValue(0);
    slider->SetMaxValue(100);
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    world_.Step();

    // The slider spans x from 100 to 500. Pressing at 200 gives (200 - 100) / 400 = 0.25, so 25 in
    // the range 0 to 100; dragging to 400 gives 0.75, so 75. The release adds no third
    // notification.
    player_.Drag(engine::MouseButton::Left, {200, 120}, {400, 120}, 1);
    world_.Step(4);
    EXPECT_EQ(heard, (std::vector<float>{25.0f, 75.0f}));
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.75f);
    // Anchors from 0 to 0.75 of the 400-wide area make the fill 300 wide.
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.75f);
    EXPECT_FLOAT_EQ(fill->anchorMin().x, 0.0f);

    slider->interactable = false;
    // A working slider would go to 12.5 here, as (150 - 100) / 400 = 0.125. Staying at 75 shows
    // that the click was ignored.
    player_.Click(engine::MouseButton::Left, {150, 120});
    world_.Step(3);
    EXPECT_FLOAT_EQ(slider->value(), 75.0f);
}

TEST_F(WidgetTest, DropdownClampsIndexAndShowsCaption) {
    auto* dropdown = Widget<engine::Dropdown>("dropdown", 100, 100, 200, 30);
    auto* caption = Place(&dropdown->gameObject(), "label", 0, 0, 200, 30)->AddComponent<engine::Text>();
    dropdown->captionText = caption;
    std::vector<int> heard;
    dropdown->onValueChanged.AddListener([&](int v) { heard.push_back(v); });

    dropdown->AddOptions({"Very Low", "Low", "Medium", "High"});
    EXPECT_EQ(caption->text, "Very Low");
    // Four options allow the indices 0 to 3, so 9 becomes 3, and listeners get the clamped index
    // rather than the one passed in.
    dropdown->SetValue(9);  // a stale stored index
    EXPECT_EQ(dropdown->value(), 3);
    EXPECT_EQ(caption->text, "High");
    // Neither of these two calls is heard: the first repeats the current value, and the second
    // changes the value and caption silently. That is why heard holds a single 3.
    dropdown->SetValue(3);
    dropdown->SetValueWithoutNotify(1);
    EXPECT_EQ(caption->text, "Low");
    EXPECT_EQ(heard, std::vector<int>{3});

    // Writing to the options list directly does not touch the caption. Code that edits an option
    // in place must call RefreshShownValue afterwards.
    dropdown->options[1].text = "Lower";
    EXPECT_EQ(caption->text, "Low");
    dropdown->RefreshShownValue();
    EXPECT_EQ(caption->text, "Lower");

    world_.Step();
    player_.Click(engine::MouseButton::Left, {150, 110});
    world_.Step(3);
    EXPECT_TRUE(dropdown->IsExpanded());
    // Choosing an option both closes the list and notifies. The value was 1 after the silent
    // change, so 2 counts as a change.
    dropdown->SelectOption(2);
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(heard, (std::vector<int>{3, 2}));

    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(caption->text, "");
    // With no options there is no valid index to clamp to, so the value stays at 0 and the caption
    // stays empty.
    dropdown->SetValue(5);
    EXPECT_EQ(dropdown->value(), 0);
}

TEST_F(WidgetTest, ToggleFlipsOnClick) {
    auto* toggle = Widget<engine::Toggle>("toggle", 100, 100, 40, 40);
    toggle->AddComponent<engine::Image>();
    auto* check = Place(&toggle->gameObject(), "check", 0, 0, 40, 40)->AddComponent<engine::Image>();
    // The check covers the whole toggle, so it is taken out of pointer hits and leaves the click
    // to the toggle's own Image.
    check->raycastTarget = false;
    toggle->graphic = check;
    std::vector<bool> heard;
    toggle->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    world_.Step();

    player_.Click(engine::MouseButton::Left, {120, 120});
    world_.Step(3);
    // A new toggle starts on, so the first click turns it off and hides the check.
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->enabled());
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(check->enabled());
    // The silent call above already turned the toggle on, so this one changes nothing. Only the
    // click's false is in heard.
    toggle->SetIsOn(true);
    EXPECT_EQ(heard, std::vector<bool>{false});
}

TEST_F(WidgetTest, InputFieldLimitsCharactersAndTakesTyping) {
    auto* field = Widget<engine::InputField>("name", 100, 100, 300, 40);
    field->AddComponent<engine::Image>();
    auto* shown = Place(&field->gameObject(), "text", 0, 0, 300, 40)->AddComponent<engine::Text>();
    shown->raycastTarget = false;
    field->textComponent = shown;
    field->SetCharacterLimit(5);
    field->SetText("Dinosaurs");
    EXPECT_EQ(field->text(), "Dinos");
    field->SetText("\xC3\xA9t\xC3\xA9s!!");  // 6 characters, 8 bytes: cut to 5 characters, never inside one
    EXPECT_EQ(field->text(), "\xC3\xA9t\xC3\xA9s!");
    // Empties the field before the listener is added. The five characters left from above would
    // fill the limit and leave no room for typing.
    field->SetText("");

    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
    world_.Step();
    player_.Click(engine::MouseButton::Left, {150, 120});
    world_.Step(2);
    // Typing goes to the focused field, so without focus the checks below would mean nothing and
    // the test stops here.
    ASSERT_TRUE(field->isFocused());
    // A hex escape takes in every hex digit that follows it. The space ends \x01 here; a letter
    // from a to f in its place would become part of the escape.
    player_.TypeText("Rexy\x01 ");
    player_.TapKey(engine::Key::Backspace, 1);
    // "Rexy " already fills the limit of 5. Backspace leaves 4 characters, which makes room for
    // exactly this one.
    player_.TypeText("!", 3);
    player_.TapKey(engine::Key::Enter, 4);
    world_.Step(6);
    EXPECT_EQ(field->text(), "Rexy!");  // control character dropped, space erased, cut at 5
    EXPECT_EQ(shown->text, "Rexy!");
    // Enter ends the edit: the field loses focus and onEndEdit fires once with the final text.
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"Rexy!"});
}

}  // namespace
}  // namespace ruzo::test
