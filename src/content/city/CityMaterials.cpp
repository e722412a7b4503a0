/*
 * Hands out one cached material per distinct look, built on first request, and maps building style
 * names to facade colours.
 */
#include "content/city/CityMaterials.h"

#include <cmath>

namespace content {

std::shared_ptr<engine::Material> CityMaterials::Get(engine::SurfaceKind kind, const engine::Color& color,
                                                     float lanes) {
    const engine::Color c = color.a <= 0.0f ? engine::Material::DefaultColor(kind) : color;
    // Colours are compared in steps of 1/255: 0.5 and 0.501 both give 128 and so share whichever
    // material was made first.
    auto q = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
    // The key must hold everything that shapes the material; a setting left out of it would make
    // two looks share one.
    const Key key{
        static_cast<int>(kind), q(c.r), q(c.g), q(c.b), q(c.a), static_cast<int>(std::lround(lanes))};
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    auto material = std::make_shared<engine::Material>(std::string(engine::SurfaceKindName(kind)));
    material->SetSurface(kind);
    material->SetColor(c);
    if (lanes >= 0.0f) material->SetFloat("_Lanes", lanes);
    cache_.emplace(key, material);
    return material;
}

engine::Color CityMaterials::BuildingColor(const std::string& style) {
    if (style == "grey") return {0.66f, 0.67f, 0.69f, 1.0f};
    if (style == "brick") return {0.62f, 0.36f, 0.29f, 1.0f};
    if (style == "white") return {0.88f, 0.87f, 0.84f, 1.0f};
    if (style == "blue") return {0.52f, 0.62f, 0.74f, 1.0f};
    if (style == "green") return {0.58f, 0.68f, 0.6f, 1.0f};
    return {0.82f, 0.74f, 0.6f, 1.0f};  // sand
}

}  // namespace content
