#pragma once
// A half-line from an origin along a unit direction, in world space.
#include "engine/core/Math.h"

namespace Engine {

struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Engine
