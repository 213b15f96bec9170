/*
 * Solves and samples a constant-gravity flight, with both functions sharing one launch velocity
 * formula.
 */
#include "game/damage/BallisticsExtension.h"

#include <cmath>

namespace Client::Weapon {

using Engine::Vec3;

Vec3 BallisticsExtension::GetVelocity(Vec3 from, Vec3 to, Vec3 gravity, float duration) {
    // `!(a >= b)` also catches a NaN duration.
    if (!(duration >= kMinDuration)) duration = kMinDuration;
    // Solves to = from + v * d + gravity * d * d / 2 for v. For 10 along x, gravity -9.81 on y and
    // 2 seconds: (10, 19.62, 0) / 2 = (5, 9.81, 0).
    return (to - from - gravity * (0.5f * duration * duration)) / duration;
}

Vec3 BallisticsExtension::LerpTrajectory(Vec3 from, Vec3 to, Vec3 gravity, float duration, float t) {
    Vec3 v = GetVelocity(from, to, gravity, duration);
    return from + v * t + gravity * (0.5f * t * t);
}

}  // namespace Client::Weapon
