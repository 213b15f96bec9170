/*
 * Sets a capsule's measures, each change ending in ShapeChanged so that a registered shape follows
 * at once. Radius and height are stored independently of each other; PhysicsBody reconciles them
 * when it builds the shape.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Reflector.h"

namespace Engine {

void CapsuleCollider::radius(float value) {
    _radius = std::max(0.0f, value);
    ShapeChanged();
}

void CapsuleCollider::height(float value) {
    _height = std::max(0.0f, value);
    ShapeChanged();
}

void CapsuleCollider::direction(CapsuleDirection value) {
    _direction = value;
    ShapeChanged();
}

void CapsuleCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    auto valid = [](float v) { return v >= 0 && std::isfinite(v); };
    Field(r, "radius", _radius, valid, "a radius of 0 or more");
    Field(r, "height", _height, valid, "a height of 0 or more");
    Field(r, "direction", _direction);
}

}  // namespace Engine
