#pragma once
// The animation step of the frame (step 8): advances active animators and legacy players, then
// tweens. Every clock moves every frame and every event fires on time; only the poses thin out with
// distance from the player's view (DetailFocus): near ones are written every frame, far ones every
// fourth, ones out of view not at all. Reach it with World::Current().System<AnimationWorld>().
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/animation/TweenState.h"
#include "engine/core/DetailFocus.h"
#include "engine/core/FrameSystem.h"

namespace Engine {

class AnimationWorld : public FrameSystem {
public:
    // A component advanced once per frame while registered (from activation to deactivation).
    class Animated {
    public:
        // `pose`: write the pose this step; without it the clock still moves and events fire.
        virtual void Advance(float dt, bool pose) = 0;
        // Where it stands, for its level of detail.
        virtual Vec3 animatedPosition() const = 0;

    protected:
        ~Animated() = default;

    private:
        friend class AnimationWorld;
        std::size_t _animationSlot = kNoSlot;
        Detail _detail = Detail::Near;
    };
    // Far poses are written on one frame in this many, spread over the frames by slot.
    static constexpr std::uint64_t kFarPoseInterval = 4;
    // About a character's reach, for the test whether it is in view.
    static constexpr float kAnimatedRadius = 1.5f;
    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

    void Animate(World& world, float dt) override;

    // Registering during the step takes effect next frame; removing takes effect at once.
    void Add(Animated* a);
    void Remove(Animated* a);
    std::size_t animatedCount() const { return _animated.size() - _holes; }

    // ---- tweens (game code uses the Tween handle)
    // A fresh tween in the returned slot (see slot()); its id is set.
    std::uint32_t NewTween();
    TweenState& slot(std::uint32_t index) { return _tweens[index]; }
    // Null when the tween has ended or was killed.
    TweenState* FindTween(std::uint64_t id, std::uint32_t slot);
    void KillTween(std::uint64_t id, std::uint32_t slot);
    std::size_t tweenCount() const { return _tweens.size() - _freeTweens.size(); }

private:
    void StepTweens(float dt);
    void FreeTween(std::uint32_t slot);
    // `hint`: where this shake's sum was last found.
    void AddShake(Transform* target, Vec3 offset, std::size_t& hint);
    void ApplyShakes();

    std::vector<Animated*> _animated;  // null: removed during the step, compacted after it
    std::size_t _holes = 0;
    bool _stepping = false;
    std::uint64_t _pass = 0;  // animation steps run so far

    std::vector<TweenState> _tweens;  // slots; id 0 is free
    std::vector<std::uint32_t> _freeTweens;

    // The summed offset of the shakes of one transform. Only its change is applied each frame, so
    // other writers keep their turns and the rotation is back at rest once every shake has ended.
    struct ShakeSum {
        Ref<Transform> target;
        Vec3 applied, total;
        bool shaken = false;  // a shake contributed this frame
        bool wrote = false;   // base and written hold
        Quat base;            // the rotation under the offset when it was last written
        Quat written;         // the rotation it wrote then
    };
    std::vector<ShakeSum> _shakes;
};

}  // namespace Engine
