#pragma once
// A box collider: `size` along the object's local axes, centred on `center`.
#include "engine/physics/Collider.h"

namespace Engine {

class BoxCollider : public Collider {
public:
    Vec3 size() const { return _size; }
    // Negative edges are taken as 0.
    void size(Vec3 value);

    void Reflect(Reflector& r) override;

private:
    Vec3 _size = Vec3::one();
};

}  // namespace Engine
