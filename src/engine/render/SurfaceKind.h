#pragma once
// What a surface is made of, so that the front end can draw it with its own procedural look instead of a
// flat colour. A material carries one kind (Material::surface()); scene builders mark the city's surfaces
// with it, and its colour still tints the result.
//
//   Plain     the material's colour, lit (the default)
//   Road      asphalt: grain and wear; lane markings along the longer horizontal side of the object (float
//             "_Lanes": lanes per direction, default 1; 0 = no markings, as on a crossing or a car park)
//   Sidewalk  paving slabs of 0.6 m with dark joints
//   Grass     mottled grass with blades of colour
//   Water     moving waves that reflect the sky, slightly see-through (alpha from the colour)
//   Building  facades with floors of 3 m and windows of glass; flat roofs on faces that point up
//   Glass     a tinted pane that mirrors the sky (car windows, shop fronts)
//   Emissive  the colour at full strength, unlit and unfogged near the camera (lamps, flashes, screens)
//
// The ground's kinds (road, sidewalk, grass, water) receive the sun's shadows but cast none.
//
// Textures follow the object's own axes in metres (its local position times its scale), so a stretched cube
// gets slabs and windows of real size whatever its scale. Names parse from and print as the lower-case words
// above ("road", "sidewalk", ...).

#include <string_view>

namespace engine {

enum class SurfaceKind { Plain, Road, Sidewalk, Grass, Water, Building, Glass, Emissive };

inline constexpr int kSurfaceKindCount = 8;

// "plain", "road", "sidewalk", "grass", "water", "building", "glass", "emissive"; "plain" for anything else.
std::string_view SurfaceKindName(SurfaceKind kind);
// The kind named `name` (lower-case as above, or the enumerator's spelling); false when there is none.
bool ParseSurfaceKind(std::string_view name, SurfaceKind& out);

}  // namespace engine
