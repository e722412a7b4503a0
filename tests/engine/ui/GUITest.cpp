// The immediate-mode GUI pass: what OnGUI records, the GUI matrix and colour, and the pass boundaries.

#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/ui/Event.h"
#include "engine/ui/GUI.h"
#include "engine/ui/GUIUtility.h"

namespace ruzo::test {
namespace {

using engine::Color;
using engine::GUI;
using engine::GUICommandType;
using engine::Rect;
using engine::Vector2;

// Draws a styled label, a tinted texture, the same texture turned about its centre, and a button.
class Overlay : public engine::Component {
public:
    void OnGUI() override {
        sawRepaint.push_back(engine::Event::current().type == engine::EventType::Repaint);
        engine::GUIStyle style;
        style.fontSize = 24;
        style.fontStyle = engine::FontStyle::Bold;
        style.normal.textColor = Color::white();
        style.alignment = engine::TextAnchor::UpperRight;
        style.wordWrap = false;
        const Color previous = GUI::color;
        GUI::color = Color::green();
        GUI::Label(Rect(10, 10, 200, 30), "FPS: 60", style);
        GUI::color = previous;

        GUI::DrawTexture(Rect(100, 100, 30, 30), "onscreen");
        GUIUtility::RotateAroundPivot(90.0f, {115, 115});
        GUI::DrawTexture(Rect(100, 100, 30, 30), "offscreen");
        GUIUtility::RotateAroundPivot(-90.0f, {115, 115});

        if (GUI::Button(Rect(500, 600, 100, 40), "Go")) ++clicks;
        if (leaveTinted) GUI::color = Color::red();
    }
    using GUIUtility = engine::GUIUtility;

    std::vector<bool> sawRepaint;
    int clicks = 0;
    bool leaveTinted = false;
};

class GUITest : public UIFixture {};

TEST_F(GUITest, PassRecordsCommandsWithStyleColourAndMatrix) {
    auto* overlay = world_.Create("overlay")->AddComponent<Overlay>();
    world_.Step();

    const std::vector<engine::GUICommand>& commands = GUI::Commands();
    ASSERT_EQ(commands.size(), 4u);
    const engine::GUICommand& label = commands[0];
    EXPECT_EQ(label.type, GUICommandType::Label);
    EXPECT_EQ(label.text, "FPS: 60");
    EXPECT_EQ(label.style.fontSize, 24);
    EXPECT_TRUE(label.style.bold());
    EXPECT_FALSE(label.style.wordWrap);
    EXPECT_EQ(label.style.alignment, engine::TextAnchor::UpperRight);
    EXPECT_EQ(label.color, Color::green());
    EXPECT_EQ(label.screenRect, Rect(10, 10, 200, 30));

    const engine::GUICommand& plain = commands[1];
    EXPECT_EQ(plain.texture, "onscreen");
    EXPECT_EQ(plain.color, Color::white());
    EXPECT_TRUE(plain.matrix.isIdentity());

    // Turned a quarter clockwise about its centre: the top-left corner lands where the top-right was.
    const engine::GUICommand& turned = commands[2];
    EXPECT_EQ(turned.texture, "offscreen");
    EXPECT_NEAR(turned.rotation, 90.0f, 1e-3f);
    EXPECT_NEAR(turned.corners[0].x, 130.0f, 1e-3f);
    EXPECT_NEAR(turned.corners[0].y, 100.0f, 1e-3f);
    EXPECT_NEAR(turned.corners[1].x, 130.0f, 1e-3f);
    EXPECT_NEAR(turned.corners[1].y, 130.0f, 1e-3f);
    EXPECT_NEAR(turned.screenRect.x, 100.0f, 1e-3f);
    EXPECT_NEAR(turned.screenRect.width, 30.0f, 1e-3f);

    // Rotating back restored the matrix for what follows.
    EXPECT_TRUE(commands[3].matrix.isIdentity());
    EXPECT_EQ(commands[3].type, GUICommandType::Button);
    EXPECT_EQ(overlay->sawRepaint, std::vector<bool>{true});
    EXPECT_EQ(engine::Event::current().type, engine::EventType::Ignore);
}

TEST_F(GUITest, EachPassStartsClearWithDefaultState) {
    auto* overlay = world_.Create("overlay")->AddComponent<Overlay>();
    overlay->leaveTinted = true;  // leaves GUI::color red at the end of its pass
    world_.Step(2);
    ASSERT_EQ(GUI::Commands().size(), 4u);
    EXPECT_EQ(GUI::Commands()[1].color, Color::white());

    overlay->SetEnabled(false);
    world_.Step();
    EXPECT_TRUE(GUI::Commands().empty());

    // Outside a pass nothing is recorded.
    GUI::Label(Rect(0, 0, 10, 10), "late");
    EXPECT_TRUE(GUI::Commands().empty());
    EXPECT_TRUE(world_.log().Contains("outside OnGUI"));
}

TEST_F(GUITest, ButtonClicksInGuiSpace) {
    auto* overlay = world_.Create("overlay")->AddComponent<Overlay>();
    world_.Step();
    // The button's GUI rectangle (500, 600)-(600, 640) is (500, 80)-(600, 120) on the 720-pixel-high screen.
    player_.Click(engine::MouseButton::Left, {550, 100});
    world_.Step(3);
    EXPECT_EQ(overlay->clicks, 1);
    player_.Click(engine::MouseButton::Left, {550, 600});
    world_.Step(3);
    EXPECT_EQ(overlay->clicks, 1);
}

}  // namespace
}  // namespace ruzo::test
