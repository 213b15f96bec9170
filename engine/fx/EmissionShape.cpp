/*
 * Draws a random start point and unit direction for one particle from the chosen shape, and
 * declares the shape's fields with their allowed ranges.
 */
#include "engine/fx/EmissionShape.h"

#include <cmath>

#include "engine/core/Random.h"

namespace Engine {

namespace {
// Draws again while the point lies too close to the centre, so the division never meets a length
// near zero.
Vec3 RandomDirection() {
    for (;;) {
        Vec3 p = Random::insideUnitSphere();
        float m = p.sqrMagnitude();
        if (m > 1e-6f) return p / std::sqrt(m);
    }
}
}  // namespace

EmissionShape::Sample EmissionShape::Next() {
    switch (type) {
        case EmissionShapeType::Sphere: {
            Vec3 dir = RandomDirection();
            // The cube root spreads points evenly through the volume: a value of 0.125 gives half
            // the radius, and that inner ball holds an eighth of the volume.
            float r = emitFrom == EmitFrom::Surface ? radius : radius * std::cbrt(Random::value());
            return {dir * r, dir, false};
        }
        case EmissionShapeType::Cone: {
            // A point q of the unit disc; the direction leans outwards as far as q lies from the axis,
            // the full angle at the rim.
            Vec2 q = Random::insideUnitCircle();
            if (emitFrom == EmitFrom::Surface) {
                float a = Random::Range(0.0f, 2 * kPi);
                q = {std::cos(a), std::sin(a)};
            }
            // With angle 45, q = (1, 0) gives (1, 0, 1), a lean of 45 degrees, and q = (0, 0)
            // flies straight ahead. The tangent grows without bound towards 90.
            float spread = std::tan(angle * kDeg2Rad);
            return {Vec3{q.x, q.y, 0} * radius, Vec3{q.x * spread, q.y * spread, 1}.normalized(), false};
        }
        case EmissionShapeType::SkinnedMeshRenderer: {
            SkinnedMeshRenderer* smr = skinnedMeshRenderer.get();
            int n = smr ? smr->vertexCount() : 0;
            if (n == 0) return {Vec3::zero(), RandomDirection(), false};
            int i = Random::Range(0, n);
            return {smr->DeformedVertex(i), smr->DeformedNormal(i), true};
        }
    }
    return {Vec3::zero(), Vec3::forward(), false};
}

void EmissionShape::Reflect(Reflector& r) {
    Field(r, "type", type);
    Field(r, "radius", radius, [](float v) { return v >= 0; }, "a radius of 0 or more");
    Field(r, "angle", angle, [](float v) { return v >= 0 && v < 90; }, "an angle from 0 up to 90 degrees");
    Field(r, "emitFrom", emitFrom);
    Field(r, "skinnedMeshRenderer", skinnedMeshRenderer);
}

}  // namespace Engine
