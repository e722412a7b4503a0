#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of edge lengths `size` centred on `center` (local units).
class BoxCollider : public Collider {
public:
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& value);
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& value);

    ShapeInfo shapeInfo() const override;

private:
    Vector3 center_;
    Vector3 size_ = Vector3::one();
};

}  // namespace engine
