#pragma once
// CityMaterials: the city's shared materials, one per look (surface kind, colour, lane count), so that the
// renderer draws objects of one look in batches and a look can be changed in one place. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/SurfaceKind.h"

namespace content {

class CityMaterials {
public:
    // The material of a surface in `color` (the kind's usual colour when alpha is 0); `lanes` >= 0 sets the
    // road markings ("_Lanes").
    std::shared_ptr<engine::Material> Get(engine::SurfaceKind kind, const engine::Color& color,
                                          float lanes = -1.0f);
    // The facade colour of a building style ("sand", "grey", ...; unknown styles are sand).
    static engine::Color BuildingColor(const std::string& style);

private:
    using Key = std::tuple<int, int, int, int, int, int>;
    std::map<Key, std::shared_ptr<engine::Material>> cache_;
};

}  // namespace content
