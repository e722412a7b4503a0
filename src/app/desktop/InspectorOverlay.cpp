/*
 * Lays out a snapshot of the SDK's state as text on a translucent panel in the UI's overlay draw
 * list. Draw sizes the panel from the snapshot's line counts, then writes the title, the header
 * lines and two lines per row from top to bottom. A small helper draws each piece of text and
 * moves the pen to the right of it, so pieces of unknown width can follow one another.
 */
#include "app/desktop/InspectorOverlay.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/desktop/SdkInspector.h"
#include "app/desktop/UiRenderer.h"

namespace desktop {

namespace {

using engine::Color;
using engine::TextAnchor;

const Color kText(0.92f, 0.94f, 0.98f, 1.0f);
const Color kDim(0.65f, 0.7f, 0.8f, 1.0f);
const Color kOpen(0.45f, 0.9f, 0.5f, 1.0f);
const Color kClosed(1.0f, 0.42f, 0.38f, 1.0f);
const Color kTitle(0.95f, 0.8f, 0.35f, 1.0f);

// Four decimals keep amounts below a cent visible: 0.0123 gives "$0.0123".
std::string Money(double dollars) {
    char text[32];
    std::snprintf(text, sizeof text, "$%.4f", dollars);
    return text;
}

}  // namespace

void InspectorOverlay::Draw(UiRenderer& ui) const {
    if (!visible) return;
    // Taken once, so the height computed below and the rows drawn later come from the same state.
    const SdkInspector::Snapshot snapshot = SdkInspector::Take();
    ImDrawList* dl = ui.overlay();
    const TextPainter& text = ui.text();
    const float w = static_cast<float>(ui.width());
    const float h = static_cast<float>(ui.height());
    // Text scales with the window between 9 and 22 pixels: a height of 720 gives about 15.7, while
    // 1080 would give 23.5 and is held at 22.
    const float size = std::clamp(h / 46.0f, 9.0f, 22.0f);
    const float line = size * 1.3f;
    const float margin = size * 0.6f;
    const float x0 = margin;
    const float x1 = std::max(x0 + 10.0f, w - margin);
    // The two extra lines are the title and the gap below the header, of which the gap uses half a
    // line. A change to the lines drawn per row needs the same change here.
    const float height =
        line * static_cast<float>(2 + snapshot.header.size() + snapshot.rows.size() * 2) + margin * 2.0f;
    const float y0 = std::max(margin, (h - height) * 0.5f);
    dl->AddRectFilled(ImVec2(x0, y0), ImVec2(x1, std::min(h - margin, y0 + height)),
                      IM_COL32(10, 14, 24, 200), size * 0.4f);

    float y = y0 + margin;
    // Takes x by reference and leaves it half a text size past the end of the text, ready for the
    // next piece.
    auto put = [&](float& x, const std::string& s, const Color& color) {
        float tw = 0.0f, th = 0.0f;
        text.Measure(s, size, engine::FontStyle::Normal, tw, th);
        text.Draw(dl, TextBox{x, y, x + tw + 4.0f, y + line}, s, size, color, TextAnchor::MiddleLeft, false);
        x += tw + size * 0.5f;
    };
    float x = x0 + margin;
    put(x, "SDK inspector  (F1)", kTitle);
    y += line;
    for (const std::string& header : snapshot.header) {
        x = x0 + margin;
        put(x, header, kText);
        y += line;
    }
    y += line * 0.5f;
    // Column starts as fractions of the row's inner width: at 1000 pixels they lie at 0, 160, 270
    // and 350. The max calls below push a column right when the text before it runs past its
    // start, so the two don't overlap.
    const float columns[] = {0.0f, 0.16f, 0.27f, 0.35f};
    for (const SdkInspector::Row& row : snapshot.rows) {
        const float left = x0 + margin;
        const float span = x1 - left - margin;
        float cx = left + span * columns[0];
        put(cx, row.format, kText);
        cx = std::max(cx, left + span * columns[1]);
        put(cx, row.placement, kText);
        cx = std::max(cx, left + span * columns[2]);
        put(cx, row.network, kDim);
        cx = std::max(cx, left + span * columns[3]);
        for (const SdkInspector::Gate& gate : row.gates) {
            put(cx, gate.name + (gate.detail.empty() ? "" : " " + gate.detail), gate.open ? kOpen : kClosed);
        }
        y += line;
        // The second line starts under the placement column, leaving the format name alone at the
        // left.
        cx = left + span * columns[1];
        put(cx, row.load, kDim);
        cx = std::max(cx, left + span * 0.55f);
        put(cx, "last " + row.lastEvent, kDim);
        if (row.payments > 0) put(cx, std::to_string(row.payments) + " paid " + Money(row.revenue), kText);
        y += line;
    }
}

}  // namespace desktop
