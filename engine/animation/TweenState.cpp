/*
 * Step runs the clock through the delay, takes the start values once in Begin, and lets Apply turn
 * progress into a position or a shake offset. A shake's points are drawn one at a time, each from
 * the direction before it, so ShakePoint has to be called with indices rising by one from 1.
 */
#include "engine/animation/TweenState.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"

namespace Engine {

bool TweenState::Step(float dt) {
    Transform* t = target.get();
    if (!t) return false;  // the world drops tweens whose target is gone
    elapsed += dt;
    if (elapsed < delay) return false;
    if (!started) {
        started = true;
        Begin(*t);
    }
    // Time beyond the delay counts: delay 0.5, duration 1 and elapsed 0.75 give 0.25. A zero
    // duration ends on the first step after the delay.
    const float progress = duration > 0 ? std::min((elapsed - delay) / duration, 1.0f) : 1.0f;
    Apply(*t, progress);
    return progress >= 1.0f;
}

void TweenState::Begin(Transform& t) {
    switch (kind) {
        case TweenKind::LocalMove:
        case TweenKind::LocalJump: from = t.localPosition(); break;
        case TweenKind::ShakeRotation:
            segment = 0;
            offset = segmentFrom = Vec3::zero();
            segmentTo = ShakePoint(1);
            break;
    }
}

// At least two segments are needed for one point away from rest. Vibrato 10 over 0.5 seconds gives
// 5.
int TweenState::ShakeSegments() const {
    // Capped so that an absurd duration cannot overflow the count.
    return static_cast<int>(Mathf::Clamp(std::round(static_cast<float>(vibrato) * duration), 2.0f, 1e6f));
}

// Point 0 and the last point are the rest position; each point between turns away from the
// previous direction by 180 degrees give or take up to `randomness`.
Vec3 TweenState::ShakePoint(int index) {
    const int n = ShakeSegments();
    if (index >= n) return Vec3::zero();
    if (index == 1) {
        direction = Random::insideUnitSphere().normalized();
        if (direction == Vec3::zero()) direction = Vec3::up();
    } else {
        // The cross product gives an axis at right angles to the direction, but zero when the two
        // are parallel; the fallbacks then supply another axis.
        Vec3 axis = Cross(direction, Random::insideUnitSphere()).normalized();
        if (axis == Vec3::zero()) axis = Cross(direction, Vec3::right()).normalized();
        if (axis == Vec3::zero()) axis = Vec3::up();
        const float turn = Random::Range(-randomness, randomness);
        direction = (Quat::AngleAxis(turn, axis) * -direction).normalized();
    }
    // With 5 segments the fading amplitudes are 0.8, 0.6, 0.4 and 0.2.
    const float amplitude = fadeOut ? static_cast<float>(n - index) / static_cast<float>(n) : 1.0f;
    return Scale(direction, strength) * amplitude;
}

void TweenState::Apply(Transform& t, float progress) {
    const float s = ApplyEase(ease, progress);
    switch (kind) {
        case TweenKind::LocalMove: t.localPosition(Lerp(from, to, s)); break;
        case TweenKind::LocalJump: {
            Vec3 p = Lerp(from, to, s);
            const float hop = s * static_cast<float>(jumps);
            // With 2 jumps, `s` at 0.25 gives a hop of 0.5 and thus the full height.
            const float f = s >= 1.0f ? 0.0f : hop - std::floor(hop);
            p.y += jumpPower * 4.0f * f * (1.0f - f);  // one parabola per jump, peak at its middle
            t.localPosition(p);
            break;
        }
        case TweenKind::ShakeRotation: {
            const int n = ShakeSegments();
            const float x = s * static_cast<float>(n);
            // At the end `x` equals `n`, one past the last segment.
            const int seg = std::min(static_cast<int>(x), n - 1);
            // A long frame may cross several segments; none is skipped, because each point needs
            // the direction of the previous one.
            while (segment < seg) {
                ++segment;
                segmentFrom = segmentTo;
                segmentTo = ShakePoint(segment + 1);
            }
            offset = s >= 1.0f ? Vec3::zero() : Lerp(segmentFrom, segmentTo, x - static_cast<float>(segment));
            break;
        }
    }
}

}  // namespace Engine
