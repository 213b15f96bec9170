#pragma once
// Launch velocities and points of a flight under constant gravity.
#include "engine/core/Math.h"

namespace Client::Weapon {

class BallisticsExtension {
public:
    // Flights shorter than one 60 Hz frame are taken as one frame long, so a zero or negative
    // duration still gives a finite velocity (a very fast shot) instead of dividing by zero.
    static constexpr float kMinDuration = 1.0f / 60.0f;

    // The launch velocity that reaches `to` from `from` after `duration` seconds.
    static Engine::Vec3 GetVelocity(Engine::Vec3 from, Engine::Vec3 to, Engine::Vec3 gravity, float duration);
    // The point of that same flight at time t.
    static Engine::Vec3 LerpTrajectory(Engine::Vec3 from, Engine::Vec3 to, Engine::Vec3 gravity, float duration,
                                       float t);
};

}  // namespace Client::Weapon
