/*
 * Each Update finds the topmost active layer, makes sure the focus sits on a usable widget inside
 * it, and then turns this frame's mouse press and keys into focus moves, slider steps, presses or
 * the layer's escape action. The order matters: the focus is repaired before any key acts on it,
 * and text editing is checked before keys are read. Focus is the single place where the focused
 * widget and its frame change.
 */
#include "frontend/MenuKeyboard.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::Vector2;

// Averages two opposite corners: (10, 20) and (50, 40) give (30, 30). A widget without a rect
// counts as lying at the origin.
Vector2 Centre(const engine::Selectable& widget) {
    const engine::RectTransform* rect = widget.rectTransform();
    if (rect == nullptr) return Vector2::zero();
    const auto c = rect->GetWorldCorners();
    return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

// The walk starts at the object itself, so a root counts as under itself.
bool IsUnder(const engine::GameObject& object, const engine::GameObject& root) {
    for (const engine::Transform* t = &object.transform(); t != nullptr; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

bool Usable(const engine::Selectable* widget) {
    return widget != nullptr && widget->gameObject().activeInHierarchy() && widget->IsInteractable();
}

}  // namespace

int MenuKeyboard::activeLayer() const {
    for (int i = static_cast<int>(layers.size()) - 1; i >= 0; --i) {
        const engine::GameObject* root = layers[static_cast<std::size_t>(i)].root.get();
        if (root != nullptr && root->activeInHierarchy()) return i;
    }
    return -1;
}

std::vector<engine::Selectable*> MenuKeyboard::Candidates(int index) const {
    std::vector<engine::Selectable*> out;
    if (index < 0 || index >= static_cast<int>(layers.size())) return out;
    engine::GameObject* root = layers[static_cast<std::size_t>(index)].root.get();
    if (root == nullptr) return out;
    for (engine::Selectable* widget : root->GetComponentsInChildren<engine::Selectable>())
        if (Usable(widget)) out.push_back(widget);
    return out;
}

void MenuKeyboard::Focus(engine::Selectable* widget) {
    // Set before the frame is looked at, so the focus works without a frame too.
    focused_ = widget;
    engine::GameObject* frame = focusFrame.get();
    if (frame == nullptr) return;
    if (widget == nullptr) {
        frame->SetActive(false);
        return;
    }
    frame->transform().SetParent(&widget->transform(), false);
    frame->transform().SetAsLastSibling();
    frame->SetActive(true);
}

void MenuKeyboard::PickDefault(int layer) {
    if (layer < 0) {
        Focus(nullptr);
        return;
    }
    const Layer& l = layers[static_cast<std::size_t>(layer)];
    if (l.pick) {
        // A pick that returns null or an unusable widget falls through to `first`, and then to the
        // search by position.
        if (engine::Selectable* picked = l.pick(); Usable(picked)) {
            Focus(picked);
            return;
        }
    }
    engine::Selectable* first = l.first.get();
    if (Usable(first)) {
        Focus(first);
        return;
    }
    // The top-left-most widget: highest first, then leftmost.
    engine::Selectable* best = nullptr;
    Vector2 bestAt;
    for (engine::Selectable* widget : Candidates(layer)) {
        const Vector2 at = Centre(*widget);
        // Heights within one unit count as the same row: with the best at (200, 100), a widget at
        // (50, 100.6) is not higher by enough, but wins by being further left.
        if (best == nullptr || at.y > bestAt.y + 1.0f ||
            (std::fabs(at.y - bestAt.y) <= 1.0f && at.x < bestAt.x)) {
            best = widget;
            bestAt = at;
        }
    }
    Focus(best);
}

bool MenuKeyboard::Editing() const {
    engine::EventSystem* events = engine::EventSystem::current();
    engine::GameObject* selected = events != nullptr ? events->currentSelectedGameObject() : nullptr;
    if (selected == nullptr) return false;
    auto* field = selected->GetComponent<engine::InputField>();
    return field != nullptr && field->isFocused();
}

void MenuKeyboard::Move(const Vector2& direction) {
    engine::Selectable* from = focused_.get();
    // With nothing focused, an arrow only brings the default focus back; it does not also move
    // from there.
    if (from == nullptr) {
        PickDefault(layer_);
        return;
    }
    const Vector2 origin = Centre(*from);
    engine::Selectable* best = nullptr;
    float bestScore = 0.0f;
    for (engine::Selectable* widget : Candidates(layer_)) {
        if (widget == from) continue;
        const Vector2 d = Centre(*widget) - origin;
        // `along` is the distance in the pressed direction and `across` the sideways offset, which
        // weighs double. Pressing right, a widget at offset (100, 0) scores 100 and one at (60,
        // 30) scores 60 + 2 * 30 = 120, so the aligned one wins although it is further away.
        // Widgets no more than one unit ahead are dropped, which excludes those behind.
        const float along = d.x * direction.x + d.y * direction.y;
        if (along <= 1.0f) continue;
        const float across = std::fabs(d.x * direction.y - d.y * direction.x);
        const float score = along + 2.0f * across;
        if (best == nullptr || score < bestScore) {
            best = widget;
            bestScore = score;
        }
    }
    // With no widget that way the focus stays put; it does not wrap round.
    if (best != nullptr) Focus(best);
}

void MenuKeyboard::Submit() {
    engine::Selectable* widget = focused_.get();
    // Checked again because the widget may have been disabled or hidden since it got the focus. A
    // usable widget of another kind, such as a slider, ignores Enter.
    if (!Usable(widget)) return;
    if (auto* button = dynamic_cast<engine::Button*>(widget)) {
        button->onClick.Invoke();
    } else if (auto* toggle = dynamic_cast<engine::Toggle*>(widget)) {
        toggle->SetIsOn(!toggle->isOn());
    } else if (auto* field = dynamic_cast<engine::InputField*>(widget)) {
        field->ActivateInputField();
    }
}

void MenuKeyboard::FocusUnderMouse(int layer) {
    engine::EventSystem* events = engine::EventSystem::current();
    engine::GameObject* root = layers[static_cast<std::size_t>(layer)].root.get();
    if (events == nullptr || root == nullptr) return;
    const engine::Vector3 mouse = Input::mousePosition();
    engine::GameObject* hit = events->Raycast({mouse.x, mouse.y}).gameObject.get();
    // Climbs from the object hit to its parents, so a press on a label inside a button focuses the
    // button. If no usable widget of this layer is found on the way, the focus is unchanged.
    for (engine::Transform* t = hit != nullptr ? &hit->transform() : nullptr; t != nullptr; t = t->parent()) {
        auto* widget = t->gameObject().GetComponent<engine::Selectable>();
        if (Usable(widget) && IsUnder(widget->gameObject(), *root)) {
            Focus(widget);
            return;
        }
    }
}

void MenuKeyboard::Update() {
    const int layer = activeLayer();
    // layer_ starts at -2, which activeLayer never returns, so the first Update always picks a
    // default, even with no active layer.
    if (layer != layer_) {
        layer_ = layer;
        PickDefault(layer);
    } else if (layer >= 0) {
        engine::Selectable* current = focused_.get();
        engine::GameObject* root = layers[static_cast<std::size_t>(layer)].root.get();
        // Covers a focused widget that was destroyed, disabled, hidden or moved out of the layer
        // while the layer stayed the same.
        if (!Usable(current) || root == nullptr || !IsUnder(current->gameObject(), *root)) PickDefault(layer);
    }
    if (layer < 0) return;

    // While a text field is being edited (and on the frame its edit ended) the keys are the field's.
    const bool editing = Editing();
    // Without the extra frame, the Enter that ended an edit could start it again through Submit,
    // and the Escape could also trigger the layer's escape action.
    const bool skip = editing || wasEditing_;
    wasEditing_ = editing;
    if (skip) return;

    if (Input::GetMouseButtonDown(0)) FocusUnderMouse(layer);

    // Looked up after the mouse press, so a slider just clicked already takes this frame's left
    // and right keys.
    auto* slider = dynamic_cast<engine::Slider*>(focused_.get());
    if (Input::GetKeyDown(KeyCode::UpArrow)) Move({0.0f, 1.0f});
    if (Input::GetKeyDown(KeyCode::DownArrow)) Move({0.0f, -1.0f});
    if (Input::GetKeyDown(KeyCode::LeftArrow)) {
        // The step scales with the range: at 0.05, a slider from 0 to 200 moves by 10.
        if (slider != nullptr)
            slider->SetValue(slider->value() - sliderStep * (slider->maxValue() - slider->minValue()));
        else
            Move({-1.0f, 0.0f});
    }
    if (Input::GetKeyDown(KeyCode::RightArrow)) {
        if (slider != nullptr)
            slider->SetValue(slider->value() + sliderStep * (slider->maxValue() - slider->minValue()));
        else
            Move({1.0f, 0.0f});
    }
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) {
        Submit();
        // Submit may run a callback that changes the panels, so an Escape in the same frame is not
        // applied to the old layer.
        return;
    }
    if (Input::GetKeyDown(KeyCode::Escape)) {
        const auto& onEscape = layers[static_cast<std::size_t>(layer)].onEscape;
        if (onEscape) onEscape();
    }
}
