/*
 * Sets a box's edges and passes each change to the base class, which rebuilds the shape of a
 * registered collider.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Reflector.h"

namespace Engine {

void BoxCollider::size(Vec3 value) {
    // With 0 as the first argument, std::max also catches NaN: (-2, 3, NaN) becomes (0, 3, 0).
    _size = {std::max(0.0f, value.x), std::max(0.0f, value.y), std::max(0.0f, value.z)};
    ShapeChanged();
}

void BoxCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    auto valid = [](float v) { return v >= 0 && std::isfinite(v); };
    Field(r, "size", _size, [&](Vec3 v) { return valid(v.x) && valid(v.y) && valid(v.z); },
          "a size of 0 or more on each axis");
}

}  // namespace Engine
