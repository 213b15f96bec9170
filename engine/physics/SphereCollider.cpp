/*
 * Keeps the sphere's radius at 0 or more: the setter clamps and then reports the shape change,
 * while Reflect also asks for a finite value.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Reflector.h"

namespace Engine {

void SphereCollider::radius(float value) {
    _radius = std::max(0.0f, value);
    ShapeChanged();
}

void SphereCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    Field(r, "radius", _radius, [](float v) { return v >= 0 && std::isfinite(v); }, "a radius of 0 or more");
}

}  // namespace Engine
