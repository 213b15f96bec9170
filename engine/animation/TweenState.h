#pragma once
// What one running tween animates and how far it has got; owned by AnimationWorld, reached by
// game code through a Tween handle.
#include <cstdint>
#include <functional>

#include "engine/animation/Ease.h"
#include "engine/core/Transform.h"

namespace Engine {

enum class TweenKind { LocalMove, LocalJump, ShakeRotation };

struct TweenState {
    std::uint64_t id = 0;  // 0: a free slot
    std::uint64_t skipPass = 0;  // made during that animation step: first step in the next one
    TweenKind kind = TweenKind::LocalMove;
    Ref<Transform> target;
    float duration = 0;
    float delay = 0;
    float elapsed = 0;  // including the delay
    Ease ease = Ease::OutQuad;
    std::function<void()> onComplete;
    bool started = false;  // start values taken (once the delay is over)

    // Move and jump.
    Vec3 from, to;
    float jumpPower = 0;
    int jumps = 1;

    // Shake: a path through random offsets (Euler degrees), one every 1/vibrato seconds. The world
    // adds up the offsets of all shakes of a transform and applies their change.
    Vec3 strength;
    int vibrato = 10;
    float randomness = 90;
    bool fadeOut = true;
    int segment = 0;
    Vec3 segmentFrom, segmentTo, direction;
    Vec3 offset;  // this frame's
    std::size_t shakeSum = 0;  // where the world last found this target's sum

    // Advances by dt (the target is alive); true when the tween has reached its end. Moves and jumps
    // write the target; shakes only update `offset`.
    bool Step(float dt);

private:
    void Begin(Transform& t);
    void Apply(Transform& t, float progress);
    int ShakeSegments() const;
    Vec3 ShakePoint(int index);
};

}  // namespace Engine
