/*
 * Turns a shape name into filled convex polygons on an ImGui draw list. Draw picks the shape by
 * the part of the name after the prefix and describes it in a unit square with v up. The helpers
 * build discs, bands and strokes from such points, and Convex is the one place that maps them
 * through Frame to the screen and submits them. Concave outlines such as the star are therefore
 * split into convex pieces. Nothing is kept between calls.
 */
#include "app/desktop/UiShapes.h"

#include <imgui.h>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace desktop {

namespace {

constexpr float kPi = 3.14159265358979f;

// A point of the rectangle at normalised (u, v), v up.
struct Frame {
    const ImVec2 (&c)[4];
    // Starts at c[0] and goes towards c[3] for u and towards c[1] for v, so turned rectangles work
    // too. c[2] is not read: the corners are taken to form a parallelogram.
    ImVec2 operator()(float u, float v) const {
        return ImVec2(c[0].x + (c[3].x - c[0].x) * u + (c[1].x - c[0].x) * v,
                      c[0].y + (c[3].y - c[0].y) * u + (c[1].y - c[0].y) * v);
    }
};

// A convex polygon given in the unit square, turned clockwise on screen as ImGui's anti-aliasing wants.
void Convex(ImDrawList* dl, const Frame& f, const std::vector<ImVec2>& uv, unsigned col) {
    std::vector<ImVec2> pts;
    pts.reserve(uv.size());
    float area = 0.0f;
    for (const ImVec2& p : uv) pts.push_back(f(p.x, p.y));
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const ImVec2& a = pts[i];
        const ImVec2& b = pts[(i + 1) % pts.size()];
        // Sums up twice the signed area. With y growing downwards a positive sum is clockwise on
        // screen, so a negative one is reversed below. Measuring after the mapping also covers
        // mirrored rectangles.
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0.0f) std::vector<ImVec2>(pts.rbegin(), pts.rend()).swap(pts);
    dl->AddConvexPolyFilled(pts.data(), static_cast<int>(pts.size()), col);
}

void Convex(ImDrawList* dl, const Frame& f, std::initializer_list<ImVec2> uv, unsigned col) {
    Convex(dl, f, std::vector<ImVec2>(uv), col);
}

std::vector<ImVec2> Arc(float cu, float cv, float r, float from, float to, int steps) {
    std::vector<ImVec2> out;
    for (int i = 0; i <= steps; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        out.emplace_back(cu + r * std::cos(a), cv + r * std::sin(a));
    }
    return out;
}

void Disc(ImDrawList* dl, const Frame& f, float cu, float cv, float r, unsigned col) {
    std::vector<ImVec2> pts = Arc(cu, cv, r, 0.0f, 2.0f * kPi, 40);
    // Arc includes both ends, so the full turn gives 41 points with the last on top of the first;
    // dropping it leaves 40 distinct corners.
    pts.pop_back();
    Convex(dl, f, pts, col);
}

// A ring is not convex, so it is drawn as 48 quads, each between two neighbouring angles on the
// outer and inner radius.
void Band(ImDrawList* dl, const Frame& f, float cu, float cv, float outer, float inner, unsigned col) {
    const int steps = 48;
    for (int i = 0; i < steps; ++i) {
        const float a0 = 2.0f * kPi * static_cast<float>(i) / steps;
        const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / steps;
        Convex(dl, f,
               {ImVec2(cu + outer * std::cos(a0), cv + outer * std::sin(a0)),
                ImVec2(cu + outer * std::cos(a1), cv + outer * std::sin(a1)),
                ImVec2(cu + inner * std::cos(a1), cv + inner * std::sin(a1)),
                ImVec2(cu + inner * std::cos(a0), cv + inner * std::sin(a0))},
               col);
    }
}

// A thick segment from a to b (unit-square units).
void Stroke(ImDrawList* dl, const Frame& f, ImVec2 a, ImVec2 b, float width, unsigned col) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    // Without a length there is no direction to divide out below; the negated test also stops NaN.
    if (!(len > 0.0f)) return;
    const float nx = -dy / len * width * 0.5f, ny = dx / len * width * 0.5f;
    Convex(dl, f,
           {ImVec2(a.x + nx, a.y + ny), ImVec2(b.x + nx, b.y + ny), ImVec2(b.x - nx, b.y - ny),
            ImVec2(a.x - nx, a.y - ny)},
           col);
}

// Scales each colour channel to two fifths (255 becomes 102) and keeps alpha; red sits in the
// lowest byte.
unsigned Darker(unsigned col) {
    const unsigned a = col & 0xFF000000u;
    const unsigned r = ((col >> 0) & 0xFFu) * 2 / 5, g = ((col >> 8) & 0xFFu) * 2 / 5,
                   b = ((col >> 16) & 0xFFu) * 2 / 5;
    return a | (b << 16) | (g << 8) | r;
}

}  // namespace

bool UiShapes::Draw(ImDrawList* dl, std::string_view name, const ImVec2 (&c)[4], unsigned col) {
    if (name.substr(0, kPrefix.size()) != kPrefix) return false;
    const std::string_view kind = name.substr(kPrefix.size());
    const Frame f{c};
    if (kind == "circle") {
        Disc(dl, f, 0.5f, 0.5f, 0.5f, col);
    } else if (kind == "ring") {
        Band(dl, f, 0.5f, 0.5f, 0.5f, 0.45f, col);
    } else if (kind == "diamond") {
        Convex(dl, f, {ImVec2(0.5f, 0.0f), ImVec2(1.0f, 0.5f), ImVec2(0.5f, 1.0f), ImVec2(0.0f, 0.5f)}, col);
    } else if (kind == "star") {
        // Five kites, 72 degrees apart starting at the top: the centre, an inner point 36 degrees
        // before the tip, the tip, and an inner point 36 degrees after it.
        for (int i = 0; i < 5; ++i) {
            const float a = kPi * 0.5f + 2.0f * kPi * static_cast<float>(i) / 5.0f;
            const float l = a - kPi / 5.0f, r = a + kPi / 5.0f;
            Convex(dl, f,
                   {ImVec2(0.5f, 0.5f), ImVec2(0.5f + 0.2f * std::cos(l), 0.5f + 0.2f * std::sin(l)),
                    ImVec2(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)),
                    ImVec2(0.5f + 0.2f * std::cos(r), 0.5f + 0.2f * std::sin(r))},
                   col);
        }
    } else if (kind == "tick") {
        Stroke(dl, f, ImVec2(0.1f, 0.52f), ImVec2(0.4f, 0.2f), 0.17f, col);
        Stroke(dl, f, ImVec2(0.34f, 0.2f), ImVec2(0.92f, 0.84f), 0.17f, col);
    } else if (kind == "cone") {
        // Spans 90 degrees plus and minus 40; the centre put in front of the 13 arc points closes
        // the wedge.
        std::vector<ImVec2> pts =
            Arc(0.5f, 0.5f, 0.5f, kPi * 0.5f - kPi * 2.0f / 9.0f, kPi * 0.5f + kPi * 2.0f / 9.0f, 12);
        pts.insert(pts.begin(), ImVec2(0.5f, 0.5f));
        Convex(dl, f, pts, col);
    } else if (kind == "arrow") {
        Convex(dl, f, {ImVec2(0.5f, 0.02f), ImVec2(1.0f, 0.5f), ImVec2(0.5f, 0.98f)}, col);
        // The shaft runs to 0.52, just past the base of the head at 0.5, so that no gap shows
        // between them.
        Convex(dl, f, {ImVec2(0.0f, 0.32f), ImVec2(0.52f, 0.32f), ImVec2(0.52f, 0.68f), ImVec2(0.0f, 0.68f)},
               col);
    } else if (kind == "marker") {
        Disc(dl, f, 0.36f, 0.5f, 0.34f, col);
        Convex(dl, f, {ImVec2(0.4f, 0.2f), ImVec2(1.0f, 0.5f), ImVec2(0.4f, 0.8f)}, col);
        // Has to come last, as it lies on top of the first disc.
        Disc(dl, f, 0.36f, 0.5f, 0.14f, Darker(col));
    } else if (kind == "arrow-up") {
        // The notch at (0.5, 0.3) makes the outline concave, so it is split down the middle.
        Convex(dl, f, {ImVec2(0.5f, 1.0f), ImVec2(0.5f, 0.3f), ImVec2(0.0f, 0.0f)}, col);
        Convex(dl, f, {ImVec2(0.5f, 1.0f), ImVec2(1.0f, 0.0f), ImVec2(0.5f, 0.3f)}, col);
    } else if (kind == "triangle-down") {
        Convex(dl, f, {ImVec2(0.0f, 1.0f), ImVec2(1.0f, 1.0f), ImVec2(0.5f, 0.0f)}, col);
    } else if (kind == "speech") {
        Convex(dl, f, {ImVec2(0.0f, 0.3f), ImVec2(1.0f, 0.3f), ImVec2(1.0f, 1.0f), ImVec2(0.0f, 1.0f)}, col);
        Convex(dl, f, {ImVec2(0.2f, 0.3f), ImVec2(0.48f, 0.3f), ImVec2(0.12f, 0.0f)}, col);
    } else if (kind == "clock") {
        Band(dl, f, 0.5f, 0.5f, 0.5f, 0.38f, col);
        Stroke(dl, f, ImVec2(0.5f, 0.5f), ImVec2(0.5f, 0.82f), 0.1f, col);
        Stroke(dl, f, ImVec2(0.5f, 0.5f), ImVec2(0.74f, 0.44f), 0.1f, col);
    } else {
        return false;
    }
    return true;
}

}  // namespace desktop
