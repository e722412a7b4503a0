// Pointer routing: hit-testing in drawing order with raycast targets and blocking, and the event sequence and
// data of clicks and drags for the mouse and for touches.

#include <ostream>
#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/input/Cursor.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace ruzo::test {
namespace {

using engine::Vector2;

class HitTest;

struct HitCase {
    const char* name;
    void (*setup)(HitTest&);
    Vector2 at;
    const char* clicked;  // "back", "front" or "" for neither
    bool frontButtonClicked;
};
void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.name;
}

// `back` at (100,100)-(300,300), `front` (a later sibling, so drawn on top) at (150,150)-(350,350); front
// also carries a Button.
class HitTest : public UIFixture, public ::testing::WithParamInterface<HitCase> {
public:
    HitTest() {
        back = Target(canvasObject(), "back", 100, 100, 200, 200);
        front = Target(canvasObject(), "front", 150, 150, 200, 200);
        button = front->AddComponent<engine::Button>();
        button->onClick.AddListener([this] { ++buttonClicks; });
    }
    engine::Image* Cover(engine::GameObject* parent, const char* name) {
        return Place(parent, name, 0, 0, 1280, 720)->AddComponent<engine::Image>();
    }

    PointerRecorder* back = nullptr;
    PointerRecorder* front = nullptr;
    engine::Button* button = nullptr;
    int buttonClicks = 0;
};

TEST_P(HitTest, ClickReachesTheTopmostRaycastTarget) {
    const HitCase& c = GetParam();
    if (c.setup) c.setup(*this);
    world_.Step();
    player_.Click(engine::MouseButton::Left, c.at);
    world_.Step(3);
    EXPECT_EQ(front->Got("click"), std::string(c.clicked) == "front");
    EXPECT_EQ(back->Got("click"), std::string(c.clicked) == "back");
    EXPECT_EQ(buttonClicks, c.frontButtonClicked ? 1 : 0);
    if (std::string(c.clicked).empty()) {
        EXPECT_FALSE(front->Got("down"));
        EXPECT_FALSE(back->Got("down"));
    }
}

const HitCase kHitCases[] = {
    {"OverlapGoesToLaterSibling", nullptr, {200, 200}, "front", true},
    {"OnlyBackUnderPoint", nullptr, {120, 120}, "back", false},
    {"NothingUnderPoint", nullptr, {20, 20}, "", false},
    {"FrontNotRaycastTarget",
     [](HitTest& t) { t.front->GetComponent<engine::Image>()->raycastTarget = false; },
     {200, 200},
     "back",
     false},
    {"FrontImageDisabled",
     [](HitTest& t) { t.front->GetComponent<engine::Image>()->SetEnabled(false); },
     {200, 200},
     "back",
     false},
    {"FrontInactive", [](HitTest& t) { t.front->gameObject().SetActive(false); }, {200, 200}, "back", false},
    {"FrontScaledToNothing",
     [](HitTest& t) { t.front->transform().SetLocalScale(engine::Vector3::zero()); },
     {200, 200},
     "back",
     false},
    // A non-interactable button still takes the pointer: the click reaches the object but not onClick, and
    // nothing below gets it.
    {"FrontButtonNotInteractable",
     [](HitTest& t) { t.button->interactable = false; },
     {200, 200},
     "front",
     false},
    // A panel drawn above with no handlers blocks; letting raycasts through its group unblocks.
    {"PanelAboveBlocks", [](HitTest& t) { t.Cover(t.canvasObject(), "panel"); }, {200, 200}, "", false},
    {"PanelWithoutRaycastTargetPassesThrough",
     [](HitTest& t) { t.Cover(t.canvasObject(), "panel")->raycastTarget = false; },
     {200, 200},
     "front",
     true},
    {"PanelGroupLetsRaycastsThrough",
     [](HitTest& t) {
         t.Cover(t.canvasObject(), "panel")->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
     },
     {200, 200},
     "front",
     true},
    {"GroupForbidsInteraction",
     [](HitTest& t) { t.front->AddComponent<engine::CanvasGroup>()->interactable = false; },
     {200, 200},
     "front",
     false},
    // Canvases: a higher sorting order is on top of this one, a lower one below it.
    {"CanvasSortedAboveBlocks",
     [](HitTest& t) {
         engine::GameObject* go = t.world_.Create("upper");
         go->AddComponent<engine::Canvas>()->sortingOrder = 1;
         t.Cover(go, "cover");
     },
     {200, 200},
     "",
     false},
    {"CanvasSortedBelowDoesNot",
     [](HitTest& t) {
         engine::GameObject* go = t.world_.Create("lower");
         go->AddComponent<engine::Canvas>()->sortingOrder = -1;
         t.Cover(go, "cover");
     },
     {200, 200},
     "front",
     true},
};

INSTANTIATE_TEST_SUITE_P(Routing, HitTest, ::testing::ValuesIn(kHitCases),
                         [](const ::testing::TestParamInfo<HitCase>& p) {
                             return std::string(p.param.name);
                         });

class DragTest : public UIFixture {};

TEST_F(DragTest, MouseDragDeliversSequenceAndData) {
    PointerRecorder* r = Target(canvasObject(), "target", 100, 100, 200, 200);
    world_.Step();
    player_.Drag(engine::MouseButton::Left, {120, 150}, {180, 150}, 3);
    world_.Step(6);

    const std::vector<std::string> expected = {"down", "begin", "drag", "drag", "drag", "up", "click", "end"};
    ASSERT_EQ(r->Names(), expected);
    const auto& log = r->log;
    EXPECT_EQ(log[0].position, Vector2(120, 150));
    EXPECT_EQ(log[1].position, Vector2(140, 150));  // the first step is past the 10-pixel threshold
    EXPECT_EQ(log[1].pressPosition, Vector2(120, 150));
    for (int i = 2; i <= 4; ++i) {
        EXPECT_EQ(log[i].delta, Vector2(20, 0));
        EXPECT_EQ(log[i].position, Vector2(120.0f + 20.0f * static_cast<float>(i - 1), 150));
    }
    EXPECT_EQ(log[7].position, Vector2(180, 150));
    for (const auto& e : log) {
        EXPECT_EQ(e.pressCamera, nullptr);  // an overlay canvas has no camera
        EXPECT_EQ(e.pointerId, -1);
    }
}

TEST_F(DragTest, ThresholdReleaseOutsideAndTouch) {
    PointerRecorder* r = Target(canvasObject(), "target", 100, 100, 200, 200);
    world_.Step();

    // Moving less than the threshold is still a click.
    player_.Drag(engine::MouseButton::Left, {150, 150}, {156, 150}, 2);
    world_.Step(5);
    EXPECT_EQ(r->Names(), (std::vector<std::string>{"down", "up", "click"}));

    // Released away from the target: up and end of drag, no click.
    r->log.clear();
    player_.Drag(engine::MouseButton::Left, {150, 150}, {500, 150}, 2);
    world_.Step(5);
    EXPECT_EQ(r->Names(), (std::vector<std::string>{"down", "begin", "drag", "drag", "up", "end"}));

    // A finger: the same sequence under its finger id.
    r->log.clear();
    player_.Swipe(3, {150, 200}, {150, 260}, 2);
    world_.Step(6);
    EXPECT_EQ(r->Names(), (std::vector<std::string>{"down", "begin", "drag", "drag", "up", "click", "end"}));
    for (const auto& e : r->log) EXPECT_EQ(e.pointerId, 3);
    EXPECT_EQ(r->log[3].delta, Vector2(0, 30));
}

TEST_F(DragTest, LockedCursorRoutesNoMouseEvents) {
    PointerRecorder* r = Target(canvasObject(), "target", 100, 100, 200, 200);
    engine::Cursor::lockState = engine::CursorLockMode::Locked;
    world_.Step();
    player_.Click(engine::MouseButton::Left, {150, 150});
    world_.Step(3);
    EXPECT_TRUE(r->log.empty());
}

// A click handler that switches off the object holding the event system (a dialog's button hiding the
// dialog): the press ends with one up and one click, and the event system routes again once back on.
TEST_F(DragTest, AHandlerSwitchingTheEventSystemOffEndsThePressOnce) {
    PointerRecorder* r = Target(canvasObject(), "target", 100, 100, 200, 200);
    engine::GameObject* holder = &engine::EventSystem::current()->gameObject();
    auto* button = r->gameObject().AddComponent<engine::Button>();
    button->onClick.AddListener([holder] { holder->SetActive(false); });
    world_.Step();
    player_.Click(engine::MouseButton::Left, {150, 150});
    world_.Step(3);
    EXPECT_EQ(r->Names(), (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_FALSE(holder->activeSelf());

    holder->SetActive(true);
    r->log.clear();
    world_.Step();
    player_.Click(engine::MouseButton::Left, {150, 150});
    world_.Step(3);
    EXPECT_EQ(r->Names(), (std::vector<std::string>{"down", "up", "click"}));
}

}  // namespace
}  // namespace ruzo::test
