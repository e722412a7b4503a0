#pragma once
// CityMap: on the gameplay city's root object ("City"), the city's data as it was built, for the parts of the
// game that work from it (traffic on the checkpoint graph and its lights, civilians on the city points,
// enemies at their posts, the objective chain, the radar). Published as `Instance` while it exists.
// Main thread only.

#include <memory>

#include "content/city/CityData.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace content {

class CityMap : public engine::Component {
public:
    static engine::Ref<CityMap> Instance;

    std::shared_ptr<const CityData> city;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace content
