#pragma once
// What a ray or line cast hit: the point, the surface normal there (facing the ray), the distance
// from the ray's start and the collider.
#include "engine/core/Math.h"

namespace Engine {

class Collider;

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;  // for use now: not to be kept across frames
};

}  // namespace Engine
