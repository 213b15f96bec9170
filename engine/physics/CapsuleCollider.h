#pragma once
// A capsule collider: `height` end to end (caps included) along `direction`, `radius` around it.
// A height below twice the radius makes a sphere.
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"

namespace Engine {

class CapsuleCollider : public Collider {
public:
    float radius() const { return _radius; }
    void radius(float value);  // negative values are taken as 0, as for height
    float height() const { return _height; }
    void height(float value);
    CapsuleDirection direction() const { return _direction; }
    void direction(CapsuleDirection value);

    void Reflect(Reflector& r) override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    CapsuleDirection _direction = CapsuleDirection::Y;
};

}  // namespace Engine
