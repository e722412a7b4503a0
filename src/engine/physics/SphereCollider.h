#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere of `radius` centred on `center` (local units; the radius scales with the largest scale axis).
class SphereCollider : public Collider {
public:
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& value);
    float radius() const { return radius_; }
    void SetRadius(float value);

    ShapeInfo shapeInfo() const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

}  // namespace engine
