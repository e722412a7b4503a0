/*
 * Draws the engine's canvases, immediate-mode GUI commands and open drop-down lists through an
 * ImGui context that serves for drawing only. Init comes first, then each frame runs Begin, the
 * Draw methods and End, with OpenGL current. Canvases and GUI commands share the background list,
 * so whichever is called later covers the other, while drop-down lists go to the foreground list
 * above both. DrawDropdownLists also stores the rectangles of its rows, and HandleClick tests
 * clicks against those, so clicks match what was last drawn.
 */
#include "app/desktop/UiRenderer.h"

#include "app/desktop/UiShapes.h"

#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace desktop {

namespace {

using engine::Color;
using engine::Vector3;

// How a canvas's world space reaches the screen (ImGui pixels, origin top-left).
struct CanvasProjection {
    const engine::Camera* camera = nullptr;  // null: screen pixels, origin bottom-left
    // Needed to flip y, as the engine counts from the bottom and ImGui from the top: at height
    // 720, y 700 becomes 20.
    float height = 0.0f;

    bool Map(const Vector3& world, ImVec2& out) const {
        if (camera == nullptr) {
            out = ImVec2(world.x, height - world.y);
        } else {
            const Vector3 s = camera->WorldToScreenPoint(world);
            // A point behind the camera would project to a mirrored position, so it is refused;
            // the negated form refuses NaN depth too.
            if (!(s.z > 0.0f)) return false;
            out = ImVec2(s.x, height - s.y);
        }
        return std::isfinite(out.x) && std::isfinite(out.y);
    }
};

// False when the canvas cannot be shown (a world canvas with no camera at all).
bool ProjectionFor(const engine::Canvas& canvas, float height, CanvasProjection& out) {
    out.height = height;
    out.camera = nullptr;
    // Overlay canvases already have their corners in screen pixels, so the camera stays null and
    // Map only flips y.
    if (canvas.renderMode == engine::RenderMode::ScreenSpaceOverlay) return true;
    out.camera = canvas.eventCamera();
    // A camera-space canvas without a camera passes this test and is mapped like an overlay.
    if (canvas.renderMode == engine::RenderMode::WorldSpace && out.camera == nullptr) return false;
    return true;
}

// The four screen corners of a rectangle (bottom-left, top-left, top-right, bottom-right).
bool ScreenCorners(const engine::RectTransform& rt, const CanvasProjection& proj, ImVec2 (&c)[4]) {
    // One corner that cannot be mapped rejects the whole rectangle; there is no clipping at the
    // near plane. The corner order is the one At, DrawFilled and DrawSprite rely on.
    const auto world = rt.GetWorldCorners();
    for (int i = 0; i < 4; ++i) {
        if (!proj.Map(world[static_cast<std::size_t>(i)], c[i])) return false;
    }
    return true;
}

// Gives the upright box around the corners, so a rotated rectangle yields a box larger than
// itself. Starting from a real corner avoids needing an artificial extreme.
TextBox Bounds(const ImVec2 (&c)[4]) {
    TextBox b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const ImVec2& p : c) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

float Length(ImVec2 a, ImVec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// A point of the rectangle at normalised (u, v), v up, through its (possibly rotated) corners.
ImVec2 At(const ImVec2 (&c)[4], float u, float v) {
    // Goes from the bottom-left corner along the bottom and left edges. The top-right corner is
    // not read: u = v = 1 gives c[3] + c[1] - c[0], which equals c[2] for a parallelogram.
    return ImVec2(c[0].x + (c[3].x - c[0].x) * u + (c[1].x - c[0].x) * v,
                  c[0].y + (c[3].y - c[0].y) * u + (c[1].y - c[0].y) * v);
}

void FillQuad(ImDrawList* dl, const ImVec2 (&c)[4], unsigned col) {
    dl->AddQuadFilled(c[0], c[1], c[2], c[3], col);
}

// Where a ray from (cu, cv) at angle `a` (radians, 0 = +u, counter-clockwise) leaves the unit square.
void ExitPoint(float cu, float cv, float a, float& u, float& v) {
    const float du = std::cos(a);
    const float dv = std::sin(a);
    // The nearest side hit decides the length. From the centre at 45 degrees both sides give 0.5 /
    // 0.7071 = 0.7071, which reaches the corner (1, 1).
    float t = 1e9f;
    // The small thresholds matter for centres on an edge. At 90 degrees the float cosine is about
    // -4e-8 instead of 0; with cu = 0, dividing by it would give a length of 0 and collapse the
    // slice.
    if (du > 1e-6f) t = std::min(t, (1.0f - cu) / du);
    if (du < -1e-6f) t = std::min(t, -cu / du);
    if (dv > 1e-6f) t = std::min(t, (1.0f - cv) / dv);
    if (dv < -1e-6f) t = std::min(t, -cv / dv);
    if (t > 1e8f) t = 0.0f;
    u = cu + du * t;
    v = cv + dv * t;
}

// A filled image: the visible fraction as polygons in the rectangle's normalised space.
void DrawFilled(ImDrawList* dl, const engine::Image& image, const ImVec2 (&c)[4], unsigned col) {
    const float f = image.fillAmount();
    if (f <= 0.0f) return;
    const int origin = image.fillOrigin;
    switch (image.fillMethod) {
        case engine::FillMethod::Horizontal: {
            // Origin 1 anchors the fill at the right: an amount of 0.25 covers u from 0.75 to 1,
            // while other origins cover 0 to 0.25.
            const float u0 = origin == 1 ? 1.0f - f : 0.0f;
            const float u1 = origin == 1 ? 1.0f : f;
            const ImVec2 q[4] = {At(c, u0, 0), At(c, u0, 1), At(c, u1, 1), At(c, u1, 0)};
            FillQuad(dl, q, col);
            return;
        }
        case engine::FillMethod::Vertical: {
            // The same rule upwards: origin 1 hangs the fill from the top, other origins let it
            // rise from the bottom.
            const float v0 = origin == 1 ? 1.0f - f : 0.0f;
            const float v1 = origin == 1 ? 1.0f : f;
            const ImVec2 q[4] = {At(c, 0, v0), At(c, 0, v1), At(c, 1, v1), At(c, 1, v0)};
            FillQuad(dl, q, col);
            return;
        }
        default:
            break;
    }
    constexpr float kPi = 3.14159265358979f;
    float cu = 0.5f;
    float cv = 0.5f;
    float range = 2.0f * kPi;
    float start = 0.0f;  // counter-clockwise start of the range
    // Brings any origin into 0..3 so that it can index the tables; the second remainder handles
    // negatives, so -1 becomes 3.
    const int o = ((origin % 4) + 4) % 4;
    if (image.fillMethod == engine::FillMethod::Radial90) {
        // Each row holds the pivot corner (u, v) and the start angle in multiples of pi. The
        // quarter turn from there lies inside the square: the top-left corner starts at -90
        // degrees and ends at 0.
        static const float corner[4][3] = {{0, 0, 0.0f}, {0, 1, -0.5f}, {1, 1, 1.0f}, {1, 0, 0.5f}};
        cu = corner[o][0];
        cv = corner[o][1];
        range = 0.5f * kPi;
        start = corner[o][2] * kPi;
    } else if (image.fillMethod == engine::FillMethod::Radial180) {
        // Same layout, with the pivot in the middle of an edge and a half turn facing inwards: the
        // left edge runs from -90 to 90 degrees.
        static const float edge[4][3] = {{0.5f, 0, 0.0f}, {0, 0.5f, -0.5f}, {0.5f, 1, 1.0f}, {1, 0.5f, 0.5f}};
        cu = edge[o][0];
        cv = edge[o][1];
        range = kPi;
        start = edge[o][2] * kPi;
    } else {
        // The pivot stays at the centre and only the start angle depends on the origin.
        static const float begin[4] = {-0.5f, 0.0f, 0.5f, 1.0f};  // bottom, right, top, left
        start = begin[o] * kPi;
    }
    const float sweep = range * f;
    // Clockwise fills run from the range's far end downwards (for a full circle: from the origin).
    float a0 = start;
    float dir = 1.0f;
    // For Radial90 at origin 0 with half the amount, a counter-clockwise fill covers 0 to 45
    // degrees and a clockwise one 90 down to 45.
    if (image.fillClockwise) {
        a0 = image.fillMethod == engine::FillMethod::Radial360 ? start : start + range;
        dir = -1.0f;
    }
    // Slices are about five degrees wide at most. Each is closed by a straight edge, so narrow
    // slices keep the outline close to the rectangle where one spans a corner.
    const int steps = std::max(2, static_cast<int>(std::ceil(sweep / (kPi / 36.0f))));
    const ImVec2 center = At(c, cu, cv);
    float pu = 0.0f;
    float pv = 0.0f;
    ExitPoint(cu, cv, a0, pu, pv);
    ImVec2 prev = At(c, pu, pv);
    // Neighbouring triangles share the point in prev, so the fan has no gaps; the last step lands
    // on the full sweep.
    for (int i = 1; i <= steps; ++i) {
        const float a = a0 + dir * sweep * static_cast<float>(i) / static_cast<float>(steps);
        ExitPoint(cu, cv, a, pu, pv);
        const ImVec2 next = At(c, pu, pv);
        dl->AddTriangleFilled(center, prev, next, col);
        prev = next;
    }
}

}  // namespace

// ImGui works on a global current context, so this one is selected first. The back end goes before
// the context because its state hangs on it, and its shutdown deletes GL objects, so the GL
// context must still be current.
UiRenderer::~UiRenderer() {
    if (context_ == nullptr) return;
    ImGui::SetCurrentContext(static_cast<ImGuiContext*>(context_));
    if (backendReady_) ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(static_cast<ImGuiContext*>(context_));
    context_ = nullptr;
}

// A later call returns early and leaves the existing context in place. Otherwise the fonts are
// added before any frame starts, since the atlas is built from whatever it holds by then.
bool UiRenderer::Init(std::string& error) {
    if (context_ != nullptr) return true;
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(static_cast<ImGuiContext*>(context_));
    ImGuiIO& io = ImGui::GetIO();
    // Without these ImGui would use its default settings and log files in the working directory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    if (text_.Load() == 0) {
        engine::Debug::LogWarning(
            "desktop: DejaVu fonts not found (package fonts-dejavu-core); drawing text with the built-in "
            "font");
    }
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        error = "cannot start ImGui's OpenGL 3 renderer";
        return false;
    }
    backendReady_ = true;
    return true;
}

// Both getters work on ImGui's current context and are meant for use between Begin and End. What
// goes into this list is rendered after, and so above, the windows and the background list.
ImDrawList* UiRenderer::overlay() const {
    return ImGui::GetForegroundDrawList();
}
ImDrawList* UiRenderer::background() const {
    return ImGui::GetBackgroundDrawList();
}

// width and height are in drawing units; the scales convert them to frame buffer pixels, so 1280
// at scale 1.5 fills 1920. HandleClick divides by the same scales, which is why they are stored
// and never left at zero.
void UiRenderer::Begin(int width, int height, float deltaSeconds, float scaleX, float scaleY) {
    ImGui::SetCurrentContext(static_cast<ImGuiContext*>(context_));
    width_ = width;
    height_ = height;
    scaleX_ = std::isfinite(scaleX) && scaleX > 0.0f ? scaleX : 1.0f;
    scaleY_ = std::isfinite(scaleY) && scaleY > 0.0f ? scaleY : 1.0f;
    ImGuiIO& io = ImGui::GetIO();
    // A minimised window can report a size of zero, so the display is kept at one unit or more.
    io.DisplaySize = ImVec2(static_cast<float>(std::max(1, width)), static_cast<float>(std::max(1, height)));
    io.DisplayFramebufferScale = ImVec2(scaleX_, scaleY_);
    // ImGui asserts on a time step that is not positive after its first frame, so an unusable one
    // is replaced by a sixtieth of a second.
    io.DeltaTime = deltaSeconds > 0.0f && std::isfinite(deltaSeconds) ? deltaSeconds : 1.0f / 60.0f;
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);  // ImGui draws only; the engine handles the pointer
    // The back end goes first, as it creates its GL objects, the font texture among them, when
    // they do not exist yet.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
}

void UiRenderer::End() {
    // Closes the frame and assembles the draw data, which GetDrawData can return only after this.
    ImGui::Render();
    // Adding 0.5 before the cast rounds to the nearest pixel: 1365 * 1.5 = 2047.5 becomes 2048.
    glViewport(0, 0, static_cast<int>(static_cast<float>(width_) * scaleX_ + 0.5f),
               static_cast<int>(static_cast<float>(height_) * scaleY_ + 0.5f));
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// Walks the root canvases and their graphics in drawing order, so later ones cover earlier ones.
// Each graphic goes through the projection to four screen corners and is then drawn by its type;
// one that is neither an Image nor a Text draws nothing.
void UiRenderer::DrawCanvases() {
    ImDrawList* dl = background();
    const float h = static_cast<float>(height_);
    // Texts of focused input fields get a caret after their last character.
    std::unordered_set<const engine::Text*> carets;
    // Collected up front so that the drawing loop can tell with a single lookup whether a text
    // belongs to a focused field.
    for (engine::InputField* field : engine::FindObjectsOfType<engine::InputField>()) {
        if (field != nullptr && field->isFocused() && field->textComponent)
            carets.insert(field->textComponent.get());
    }
    // The caret shows for the first 0.6 of each second. Unscaled time keeps it blinking while game
    // time is slowed or stopped.
    const bool caretOn = std::fmod(engine::Time::unscaledTime, 1.0) < 0.6;

    for (engine::Canvas* canvas : engine::Canvas::RootCanvasesInDrawingOrder()) {
        CanvasProjection proj;
        if (canvas == nullptr || !ProjectionFor(*canvas, h, proj)) continue;
        for (engine::Graphic* g : canvas->GraphicsInDrawingOrder()) {
            engine::RectTransform* rt = g != nullptr ? g->rectTransform() : nullptr;
            ImVec2 c[4];
            if (rt == nullptr || !ScreenCorners(*rt, proj, c)) continue;
            const float alpha = g->EffectiveAlpha();
            // Skips invisible graphics, and NaN as well, before any drawing work.
            if (!(alpha > 0.0f)) continue;
            if (auto* image = dynamic_cast<engine::Image*>(g)) {
                Color tint = image->color;
                tint.a = alpha;  // the colour's alpha times the canvas groups'
                const unsigned col = TextPainter::Pack(tint);
                // Filled images are drawn in plain colour; their sprite is not looked up.
                if (image->type == engine::ImageType::Filled) {
                    DrawFilled(dl, *image, c, col);
                } else if (image->sprite.empty() || !DrawSprite(dl, image->sprite, c, col)) {
                    // Covers images without a sprite as well as names DrawSprite does not know, so
                    // the area is still visible in its tint.
                    FillQuad(dl, c, col);
                }
            } else if (auto* label = dynamic_cast<engine::Text*>(g)) {
                const float localHeight = rt->rect().height;
                // Compares the left edge on screen with the height in local units, which also
                // holds when the rectangle is rotated. A height of 40 shown as 60 pixels gives
                // 1.5, so a font size of 20 is drawn at 30. The test avoids dividing by zero.
                const float scale = localHeight > 1e-4f ? Length(c[1], c[0]) / localHeight : 1.0f;
                Color color = label->color;
                color.a = alpha;
                // Text is laid out in the upright box around the corners, so the glyphs stay level
                // even in a rotated rectangle.
                const TextBox box = Bounds(c);
                const TextPainter::End end = text_.Draw(
                    dl, box, label->text, static_cast<float>(label->fontSize) * scale, color,
                    label->alignment, label->horizontalOverflow == engine::HorizontalWrapMode::Wrap,
                    label->fontStyle, label->lineSpacing);
                if (caretOn && carets.count(label) != 0) {
                    const float size = static_cast<float>(label->fontSize) * scale;
                    // With no characters to follow, the caret goes to the left edge and the
                    // vertical middle, whatever the alignment.
                    const float x = label->text.empty() ? box.x0 + 2.0f : end.x + 1.0f;
                    const float y = label->text.empty() ? (box.y0 + box.y1 - size) * 0.5f : end.y;
                    dl->AddLine(ImVec2(x, y), ImVec2(x, y + size), TextPainter::Pack(color),
                                std::max(1.0f, size / 14.0f));
                }
            }
        }
    }
}

// Tries the built-in shapes first, then the two camera prefixes, whose remainder is the key for
// the texture callback. False means nothing was drawn, and the callers then fill the area with
// plain colour.
bool UiRenderer::DrawSprite(ImDrawList* dl, const std::string& name, const ImVec2 (&c)[4], unsigned col) {
    if (UiShapes::Draw(dl, name, c, col)) return true;
    static constexpr std::string_view kPicture = "camera/", kRound = "camera-round/";
    const std::string_view n(name);
    const bool round = n.substr(0, kRound.size()) == kRound;
    if (!round && n.substr(0, kPicture.size()) != kPicture) return false;
    // "camera/abc" asks for "abc". An unset callback counts as texture 0, which means there is no
    // picture.
    const unsigned texture =
        textures_ ? textures_(std::string(n.substr(round ? kRound.size() : kPicture.size()))) : 0u;
    if (texture == 0) return false;
    const ImTextureID id = reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture));
    // GL textures start at the bottom row: the picture's top is v = 1.
    if (round) {
        // The radius is half the shorter side, so a square becomes a circle and a longer box gets
        // round ends. ImGui's rounded image takes an upright box, hence Bounds.
        const TextBox b = Bounds(c);
        const float radius = std::min(b.x1 - b.x0, b.y1 - b.y0) * 0.5f;
        dl->AddImageRounded(id, ImVec2(b.x0, b.y0), ImVec2(b.x1, b.y1), ImVec2(0, 1), ImVec2(1, 0), col,
                            radius);
    } else {
        // Corners are passed from the top-left clockwise, each with its texture coordinate, so the
        // picture follows a rotated rectangle.
        dl->AddImageQuad(id, c[1], c[2], c[3], c[0], ImVec2(0, 1), ImVec2(1, 1), ImVec2(1, 0), ImVec2(0, 0),
                         col);
    }
    return true;
}

void UiRenderer::DrawGuiCommands() {
    ImDrawList* dl = background();
    for (const engine::GUICommand& cmd : engine::GUI::Commands()) {
        // Remembers where this command's vertices begin, so that the matrix below leaves earlier
        // ones alone.
        const int firstVertex = dl->VtxBuffer.Size;
        const engine::Rect& r = cmd.rect;
        // GUI rectangles already count y downwards from the top, so no flip is needed here.
        const TextBox box{r.xMin(), r.yMin(), r.xMax(), r.yMax()};
        const float fontSize = static_cast<float>(cmd.style.resolvedFontSize());
        switch (cmd.type) {
            case engine::GUICommandType::Label:
                text_.Draw(dl, box, cmd.text, fontSize, cmd.textColor, cmd.style.alignment,
                           cmd.style.wordWrap, cmd.style.fontStyle);
                break;
            case engine::GUICommandType::Texture: {
                // Arranged in the corner order of ScreenCorners, which DrawSprite expects.
                const ImVec2 c[4] = {ImVec2(box.x0, box.y1), ImVec2(box.x0, box.y0), ImVec2(box.x1, box.y0),
                                     ImVec2(box.x1, box.y1)};
                if (!DrawSprite(dl, cmd.texture, c, TextPainter::Pack(cmd.color)))
                    dl->AddRectFilled(ImVec2(box.x0, box.y0), ImVec2(box.x1, box.y1),
                                      TextPainter::Pack(cmd.color));
                break;
            }
            case engine::GUICommandType::Box:
            case engine::GUICommandType::Button: {
                const bool button = cmd.type == engine::GUICommandType::Button;
                // The caller's colour is darkened for the background: white turns a button into
                // (0.35, 0.35, 0.40) and a box into 0.2 grey, both at 0.8 alpha.
                Color bg = cmd.color;
                bg.r *= button ? 0.35f : 0.2f;
                bg.g *= button ? 0.35f : 0.2f;
                bg.b *= button ? 0.40f : 0.2f;
                bg.a *= 0.8f;
                dl->AddRectFilled(ImVec2(box.x0, box.y0), ImVec2(box.x1, box.y1), TextPainter::Pack(bg),
                                  3.0f);
                dl->AddRect(ImVec2(box.x0, box.y0), ImVec2(box.x1, box.y1),
                            TextPainter::Pack(Color(0.8f, 0.8f, 0.8f, cmd.color.a * 0.6f)), 3.0f);
                const TextBox inner{box.x0 + 4.0f, box.y0 + 2.0f, box.x1 - 4.0f, box.y1 - 2.0f};
                text_.Draw(dl, inner, cmd.text, fontSize, cmd.textColor, cmd.style.alignment,
                           cmd.style.wordWrap, cmd.style.fontStyle);
                break;
            }
        }
        // Through the GUI matrix (rotation, scale about a pivot): every vertex this command added.
        if (cmd.matrix != engine::Matrix4x4::identity()) {
            // Changing the finished vertices lets text, shapes and pictures share one path, and an
            // identity matrix skips the work. A point that turns non-finite keeps its old
            // position.
            for (int i = firstVertex; i < dl->VtxBuffer.Size; ++i) {
                ImDrawVert& v = dl->VtxBuffer[i];
                const Vector3 p = cmd.matrix.MultiplyPoint3x4(Vector3(v.pos.x, v.pos.y, 0.0f));
                if (std::isfinite(p.x) && std::isfinite(p.y)) v.pos = ImVec2(p.x, p.y);
            }
        }
    }
}

void UiRenderer::DrawDropdownLists() {
    // Rows from the last frame must go, or HandleClick could hit a list that is no longer drawn.
    lists_.clear();
    ImDrawList* dl = overlay();
    const float h = static_cast<float>(height_);
    for (engine::Dropdown* dropdown : engine::FindObjectsOfType<engine::Dropdown>()) {
        if (dropdown == nullptr || !dropdown->IsExpanded() || !dropdown->isActiveAndEnabled()) continue;
        engine::RectTransform* rt = dropdown->rectTransform();
        engine::Canvas* canvas = nullptr;
        // Climbs from the drop-down itself to the nearest canvas above it; that canvas's root then
        // decides the projection.
        for (engine::Transform* t = &dropdown->transform(); t != nullptr && canvas == nullptr;
             t = t->parent())
            canvas = t->gameObject().GetComponent<engine::Canvas>();
        if (rt == nullptr || canvas == nullptr) continue;
        CanvasProjection proj;
        ImVec2 c[4];
        if (!ProjectionFor(*canvas->rootCanvas(), h, proj) || !ScreenCorners(*rt, proj, c)) continue;
        OpenList list;
        list.dropdown = dropdown;
        list.owner = Bounds(c);
        // Rows are as tall as the closed control, but at least 16 units so that small ones stay
        // readable.
        const float rowHeight = std::max(16.0f, list.owner.y1 - list.owner.y0);
        const float x0 = list.owner.x0;
        const float x1 = list.owner.x1;
        float y = list.owner.y1;
        // Below the drop-down when the rows fit there, else above it.
        const float total = rowHeight * static_cast<float>(dropdown->options.size());
        // With a height of 720, a control from 600 to 640 and five rows of 40, the list would end
        // at 840, so it starts at 400 instead. If it fits on neither side it stays below.
        if (y + total > h && list.owner.y0 - total >= 0.0f) y = list.owner.y0 - total;
        dl->AddRectFilled(ImVec2(x0, y), ImVec2(x1, y + total), IM_COL32(30, 32, 38, 240), 2.0f);
        for (std::size_t i = 0; i < dropdown->options.size(); ++i) {
            const TextBox row{x0, y, x1, y + rowHeight};
            if (static_cast<int>(i) == dropdown->value())
                dl->AddRectFilled(ImVec2(row.x0, row.y0), ImVec2(row.x1, row.y1),
                                  IM_COL32(70, 110, 170, 255));
            const TextBox inner{row.x0 + 8.0f, row.y0, row.x1 - 4.0f, row.y1};
            text_.Draw(dl, inner, dropdown->options[i].text, rowHeight * 0.55f, Color::white(),
                       engine::TextAnchor::MiddleLeft, false);
            // Stored in option order, because HandleClick uses the row's index as the option's
            // index.
            list.rows.push_back(row);
            y += rowHeight;
        }
        // By now y has moved past the last row, so the top of the frame is y - total.
        dl->AddRect(ImVec2(x0, y - total), ImVec2(x1, y), IM_COL32(200, 200, 200, 200), 2.0f);
        lists_.push_back(std::move(list));
    }
}

// Returns true when a list used the click, so the caller can keep it from the controls underneath.
// The position comes in frame buffer pixels and is divided down to the units the rows were stored
// in.
bool UiRenderer::HandleClick(float x, float y) {
    x /= scaleX_;
    y /= scaleY_;
    // Right and bottom edges are excluded, so a click on the line between two rows picks only the
    // lower one.
    auto inside = [&](const TextBox& b) { return x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1; };
    bool consumed = false;
    for (OpenList& list : lists_) {
        engine::Dropdown* dropdown = list.dropdown.get();
        // The list may have closed, or its drop-down gone, since it was drawn.
        if (dropdown == nullptr || !dropdown->IsExpanded()) continue;
        for (std::size_t i = 0; i < list.rows.size(); ++i) {
            // The options may also have become fewer since then, so the index is checked against
            // the current count.
            if (inside(list.rows[i]) && i < dropdown->options.size()) {
                dropdown->SelectOption(static_cast<int>(i));
                consumed = true;
                break;
            }
        }
        if (consumed) break;
        // A click on the drop-down itself goes to it (it closes the list); elsewhere it only closes the list.
        if (!inside(list.owner)) {
            // The loop goes on after closing a list, so one click outside can close several, and a
            // row of a later list can still be chosen.
            dropdown->Hide();
            consumed = true;
        }
    }
    // The stored rows are out of date once a list has changed, so a second click before the next
    // drawing must not meet them.
    if (consumed) lists_.clear();
    return consumed;
}

}  // namespace desktop
