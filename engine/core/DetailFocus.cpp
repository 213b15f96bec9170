#include "engine/core/DetailFocus.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Coming back near happens this much inside the near distance.
constexpr float kReturnFactor = 0.9f;
}  // namespace

void DetailFocus::View(Vec3 eye, const Mat4& viewProjection) {
    _hasView = true;
    _eye = eye;
    _viewProjection = viewProjection;
}

bool DetailFocus::IsFar(Vec3 p, bool wasFar) const {
    if (!_hasView || !std::isfinite(_nearDistance)) return false;
    const float limit = wasFar ? _nearDistance * kReturnFactor : _nearDistance;
    return (p - _eye).sqrMagnitude() > limit * limit;
}

bool DetailFocus::InView(Vec3 p, float radius) const {
    const Mat4& m = _viewProjection;
    // Clip space; a sphere is in view when it reaches inside every side plane.
    const float x = m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3);
    const float y = m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3);
    const float w = m.at(3, 0) * p.x + m.at(3, 1) * p.y + m.at(3, 2) * p.z + m.at(3, 3);
    // Across the view a sphere reaches its radius times the projection's scale beyond its centre (in
    // clip units, at any depth); twice that keeps the screen's edges safe.
    const float margin = 2.0f * radius * std::max(std::fabs(m.at(0, 0)), std::fabs(m.at(1, 1)));
    if (w < -radius) return false;  // behind the eye
    return std::fabs(x) <= w + margin && std::fabs(y) <= w + margin;
}

Detail DetailFocus::At(Vec3 p, float radius, Detail was) const {
    if (!_hasView) return Detail::Near;
    if (!InView(p, radius)) return Detail::Unseen;
    return IsFar(p, was != Detail::Near) ? Detail::Far : Detail::Near;
}

}  // namespace Engine
