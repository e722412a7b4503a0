#pragma once
// CityTaxiDispatch: the scene's event that sends the city's taxis on their routes. On its first frame it
// asks each taxi (TaxiScript) for its route; once a taxi has stood at the end of its route for `pause`
// seconds, it turns the route round (the end becomes the start) and sends the taxi back. Main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class TaxiScript;

namespace content {

class CityTaxiDispatch : public engine::Component {
public:
    std::vector<engine::Ref<TaxiScript>> taxis;
    float pause = 15.0f;   // seconds at the end of a route
    int cruiseLimit = 50;  // km/h the taxi leaves with

    void Start() override;
    void Update() override;

private:
    void Send(TaxiScript& taxi);
    std::vector<float> waited_;
};

}  // namespace content
