/*
 * Builds a small UI scene for tests and records the pointer events that reach a component in it.
 * The fixture resets the screen, then creates the canvas and event system objects in its world. A
 * test places rectangles or widgets under the canvas, scripts pointer and key input on player_,
 * and steps world_ so that frames run and the input takes effect. A PointerRecorder appends what
 * it receives to its log in order of arrival, and the test reads the log after stepping.
 */
#pragma once
// A frame loop with input and UI, a 1280 x 720 screen, an overlay canvas and an event system, plus a receiver
// that records the pointer events it gets.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/TestWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputDevice.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace ruzo::test {

class PointerRecorder : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerClickHandler,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
public:
    // Holds copies of the event's values at the time of the call, so later changes to the event do
    // not alter the log. The camera is kept as a plain pointer and is not owned.
    struct Entry {
        std::string what;
        engine::Vector2 position;
        engine::Vector2 delta;
        engine::Vector2 pressPosition;
        engine::Camera* pressCamera = nullptr;
        int pointerId = 0;
    };

    void OnPointerDown(engine::PointerEventData& e) override { Add("down", e); }
    void OnPointerUp(engine::PointerEventData& e) override { Add("up", e); }
    void OnPointerClick(engine::PointerEventData& e) override { Add("click", e); }
    void OnBeginDrag(engine::PointerEventData& e) override { Add("begin", e); }
    void OnDrag(engine::PointerEventData& e) override { Add("drag", e); }
    void OnEndDrag(engine::PointerEventData& e) override { Add("end", e); }

    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Entry& e : log) out.push_back(e.what);
        return out;
    }
    bool Got(const std::string& what) const {
        for (const Entry& e : log) {
            if (e.what == what) return true;
        }
        return false;
    }

    std::vector<Entry> log;

private:
    void Add(const char* what, const engine::PointerEventData& e) {
        // The braces fill Entry by position, so this list must follow the order in which Entry
        // declares its fields.
        log.push_back({what, e.position, e.delta, e.pressPosition, e.pressEventCamera, e.pointerId});
    }
};

class UIFixture : public ::testing::Test {
public:
    UIFixture() {
        engine::Screen::Reset();
        engine::GameObject* go = world_.Create("Canvas");
        canvas_ = go->AddComponent<engine::Canvas>();
        world_.Create("EventSystem")->AddComponent<engine::EventSystem>();
    }
    ~UIFixture() override { engine::Screen::Reset(); }

    // A child of `parent` covering [x, x + w) x [y, y + h) of the parent's rectangle (anchored and pivoted at
    // the parent's lower-left corner).
    engine::RectTransform* Place(engine::GameObject* parent, const std::string& name, float x, float y,
                                 float w, float h) {
        engine::GameObject* go = world_.Create(name);
        go->transform().SetParent(&parent->transform(), false);
        auto* rt = go->AddComponent<engine::RectTransform>();
        // Both anchors sit on one point, so the size delta is the whole size and the anchored
        // position is the offset from the parent's corner. With spread anchors the same numbers
        // would be added to a stretched size.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({w, h});
        rt->SetAnchoredPosition({x, y});
        return rt;
    }
    // An image that records pointer events.
    PointerRecorder* Target(engine::GameObject* parent, const std::string& name, float x, float y, float w,
                            float h) {
        engine::RectTransform* rt = Place(parent, name, x, y, w, h);
        // The Image gives the rectangle a graphic for the pointer to hit; the recorder draws
        // nothing itself.
        rt->AddComponent<engine::Image>();
        return rt->AddComponent<PointerRecorder>();
    }
    engine::GameObject* canvasObject() { return &canvas_->gameObject(); }

    // Declared first, so it is built before the input, UI and device members and destroyed after
    // them. The constructor body needs them all in place, since it creates objects here.
    TestWorld world_;
    engine::InputSystem input_;
    engine::UISystem ui_;
    engine::ScriptedInputDevice player_;
    engine::Canvas* canvas_ = nullptr;
};

}  // namespace ruzo::test
