#pragma once
// A sphere collider of `radius` around `center`; it grows with the largest axis of the object's scale.
#include "engine/physics/Collider.h"

namespace Engine {

class SphereCollider : public Collider {
public:
    float radius() const { return _radius; }
    // A negative radius is taken as 0.
    void radius(float value);

    void Reflect(Reflector& r) override;

private:
    float _radius = 0.5f;
};

}  // namespace Engine
