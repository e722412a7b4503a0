#pragma once
// Draws the engine's UI with ImGui draw lists: the retained UI (every root canvas in drawing order: images
// with colour, alpha and fill; texts with size, style, alignment, wrap and line spacing; the caret of a
// focused input field; the open list of an expanded drop-down) and the immediate-mode GUI commands of the
// last pass (labels, boxes, buttons, textures as tinted rectangles, each through its GUI matrix).
//
// Screen-space overlay canvases map their world corners (pixels, origin bottom-left) straight to the screen;
// camera and world canvases are projected through their event camera. Sprites and textures are names
// without pixels in this project, so they draw as rectangles of their colour, except the "shape/..." names
// (UiShapes.h, drawn as those shapes) and "camera/<texture>" and "camera-round/<texture>", the picture a
// camera drew into that render texture (SceneRenderer), whole or as the circle inside the rectangle.
//
// Pointer input reaches widgets through the engine's event system (the input devices), except the list of an
// open drop-down, which the front end owns: HandleClick picks an option (Dropdown::SelectOption) or closes
// the list. Owns the ImGui context and its OpenGL 3 backend; needs a current OpenGL 3.3 context from Init to
// destruction. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "app/desktop/TextPainter.h"
#include "engine/core/Ref.h"

struct ImDrawList;
struct ImVec2;

namespace engine {
class Dropdown;
}

namespace desktop {

class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool Init(std::string& error);

    // One frame: Begin, then DrawCanvases / DrawGuiCommands / DrawDropdownLists (and anything else on
    // overlay()), then End, which renders into the bound frame buffer. `width` x `height` is the layout
    // size (the Screen's); the frame buffer has `scaleX` and `scaleY` times as many pixels (the UI is drawn
    // stretched over it).
    void Begin(int width, int height, float deltaSeconds, float scaleX = 1.0f, float scaleY = 1.0f);
    void DrawCanvases();
    void DrawGuiCommands();
    void DrawDropdownLists();
    void End();

    // Where the pictures of render-texture cameras come from: the GL texture of a name, 0 when there is none.
    void SetTextureSource(std::function<unsigned(const std::string&)> source) {
        textures_ = std::move(source);
    }

    // The list drawn above everything of the UI (ad overlays, drop-down lists).
    ImDrawList* overlay() const;
    ImDrawList* background() const;
    const TextPainter& text() const { return text_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // A left click at (x, y) in frame-buffer pixels, origin top-left (divided by the scale of Begin). True
    // when an open drop-down list took it (the game must not see it).
    bool HandleClick(float x, float y);
    // True while a drop-down list is open (the front end holds the click back for it).
    bool hasOpenList() const { return !lists_.empty(); }

private:
    // A sprite or texture name that draws as something else than a rectangle; false when it does not.
    bool DrawSprite(ImDrawList* drawList, const std::string& name, const ImVec2 (&c)[4], unsigned color);

    struct OpenList {
        engine::Ref<engine::Dropdown> dropdown;
        TextBox owner;
        std::vector<TextBox> rows;
    };

    void* context_ = nullptr;
    bool backendReady_ = false;
    TextPainter text_;
    int width_ = 0;
    int height_ = 0;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    std::vector<OpenList> lists_;
    std::function<unsigned(const std::string&)> textures_;
};

}  // namespace desktop
