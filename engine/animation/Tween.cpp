/*
 * Creates tweens in slots of the current world's AnimationWorld and hands out handles made of an
 * id and a slot number. Each factory gets its slot from Make and then fills in what its kind
 * needs. The setters look the state up again on each call, so chained calls on an empty handle
 * pass through without effect.
 */
#include "engine/animation/Tween.h"

#include "engine/animation/AnimationWorld.h"
#include "engine/core/World.h"

namespace Engine {

// Without a target or a current world the handle is empty and `state` is null, so callers test it
// before filling anything in.
Tween Tween::Make(Transform* target, float duration, TweenState*& state) {
    state = nullptr;
    if (!target || !World::HasCurrent()) return {};
    AnimationWorld& world = World::Current().System<AnimationWorld>();
    Tween handle;
    handle._slot = world.NewTween();
    TweenState& t = world.slot(handle._slot);
    handle._id = t.id;
    t.target.reset(target);
    t.duration = duration > 0 ? duration : 0.0f;  // also turns NaN into 0
    state = &t;
    return handle;
}

Tween Tween::LocalMove(Transform* target, Vec3 to, float duration) {
    TweenState* t;
    Tween h = Make(target, duration, t);
    if (t) {
        t->kind = TweenKind::LocalMove;
        t->to = to;
    }
    return h;
}

Tween Tween::LocalJump(Transform* target, Vec3 to, float jumpPower, int jumps, float duration) {
    TweenState* t;
    Tween h = Make(target, duration, t);
    if (t) {
        t->kind = TweenKind::LocalJump;
        t->to = to;
        t->jumpPower = jumpPower;
        t->jumps = jumps > 0 ? jumps : 1;
    }
    return h;
}

Tween Tween::ShakeRotation(Transform* target, float duration, Vec3 strength, int vibrato, float randomness,
                           bool fadeOut) {
    TweenState* t;
    Tween h = Make(target, duration, t);
    if (t) {
        t->kind = TweenKind::ShakeRotation;
        // The shake's turns are spread over eased progress, so the default OutQuad would crowd
        // them towards the start.
        t->ease = Ease::Linear;
        t->strength = strength;
        t->vibrato = vibrato > 0 ? vibrato : 1;
        t->randomness = Mathf::Clamp(randomness, 0.0f, 180.0f);
        t->fadeOut = fadeOut;
    }
    return h;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenState* t = State()) t->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Negative and NaN delays become 0.
    if (TweenState* t = State()) t->delay = seconds > 0 ? seconds : 0.0f;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenState* t = State()) t->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill() {
    if (World::HasCurrent())
        if (AnimationWorld* world = World::Current().FindSystem<AnimationWorld>()) world->KillTween(_id, _slot);
    // Later calls on this handle stop at the id test. Copies keep their id and depend on the
    // world's lookup.
    _id = 0;
}

TweenState* Tween::State() const {
    if (_id == 0 || !World::HasCurrent()) return nullptr;
    AnimationWorld* world = World::Current().FindSystem<AnimationWorld>();
    return world ? world->FindTween(_id, _slot) : nullptr;
}

}  // namespace Engine
