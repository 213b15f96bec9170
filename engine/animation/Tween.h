#pragma once
// Handle to a tween of a transform: a local move, a local jump or a rotation shake, advanced in the
// animation step. The tween ends by itself, by Kill(), or silently when its target's object is
// destroyed. A handle of an ended tween does nothing.
//
//   Tween::LocalMove(model, {0, -2, 0}, 1.0f).SetEase(Ease::InCubic).SetDelay(0.5f);
#include <cstdint>
#include <functional>

#include "engine/animation/Ease.h"
#include "engine/core/Math.h"

namespace Engine {

class Transform;
struct TweenState;

class Tween {
public:
    Tween() = default;

    // Start values are taken when the delay is over. Move and jump default to Ease::OutQuad.
    static Tween LocalMove(Transform* target, Vec3 to, float duration);
    // `jumps` parabolic hops of height `jumpPower` on the way to `to`.
    static Tween LocalJump(Transform* target, Vec3 to, float jumpPower, int jumps, float duration);
    // Shakes the local rotation by up to `strength` degrees per axis, changing direction `vibrato`
    // times a second; each turn is 180 degrees give or take up to `randomness`. Linear by default.
    // Random through Engine::Random. Returns to where it started (plus any other change made meanwhile).
    static Tween ShakeRotation(Transform* target, float duration, Vec3 strength, int vibrato = 10,
                               float randomness = 90, bool fadeOut = true);

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // Called once, after the last step; not when killed or when the target goes.
    Tween& OnComplete(std::function<void()> callback);
    void Kill();
    bool isActive() const { return State() != nullptr; }

private:
    static Tween Make(Transform* target, float duration, TweenState*& state);
    TweenState* State() const;

    std::uint64_t _id = 0;
    std::uint32_t _slot = 0;
};

}  // namespace Engine
