#pragma once
// UiShapes: the sprite and texture names that the front end draws as vector shapes, since sprites and
// textures are names without pixels in this project. A name "shape/<kind>" is drawn as that shape filling
// the image's (possibly turned) rectangle in the colour it is tinted with:
//   circle, ring, diamond, star, tick, cone (a 80-degree wedge from the centre towards the top edge),
//   arrow (pointing along +x), marker (a map pin pointing along +x), arrow-up, triangle-down,
//   speech (a speech balloon), clock.
// Any other name is not a shape (the caller draws its plain rectangle). Main thread only.

#include <string_view>

struct ImDrawList;
struct ImVec2;

namespace desktop {

class UiShapes {
public:
    static constexpr std::string_view kPrefix = "shape/";

    // Draws the shape `name` into the rectangle with corners `c` (bottom-left, top-left, top-right,
    // bottom-right on screen) in `color` (ImGui's packed colour); false when `name` is not a shape.
    static bool Draw(ImDrawList* drawList, std::string_view name, const ImVec2 (&c)[4], unsigned color);
};

}  // namespace desktop
