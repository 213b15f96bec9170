#include "engine/animation/AnimationWorld.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

namespace {
// Process-wide, so a handle from an earlier world never matches a tween of a later one.
std::uint64_t gNextTweenId = 1;
}  // namespace

void AnimationWorld::Animate(World& world, float dt) {
    ++_pass;
    _stepping = true;
    const DetailFocus* focus = world.FindSystem<DetailFocus>();
    const bool seen = focus && focus->hasView();
    const std::size_t n = _animated.size();
    for (std::size_t i = 0; i < n; ++i) {
        Animated* a = _animated[i];
        if (!a) continue;
        bool pose = true;
        if (seen) {
            a->_detail = focus->At(a->animatedPosition(), kAnimatedRadius, a->_detail);
            pose = a->_detail == Detail::Near || (a->_detail == Detail::Far && (_pass + i) % kFarPoseInterval == 0);
        }
        a->Advance(dt, pose);
    }
    if (_holes > 0) {
        std::size_t out = 0;
        for (Animated* a : _animated) {
            if (!a) continue;
            a->_animationSlot = out;
            _animated[out++] = a;
        }
        _animated.resize(out);
        _holes = 0;
    }
    StepTweens(dt);
    _stepping = false;
}

void AnimationWorld::Add(Animated* a) {
    if (!a || a->_animationSlot != kNoSlot) return;
    a->_animationSlot = _animated.size();
    _animated.push_back(a);
}

void AnimationWorld::Remove(Animated* a) {
    if (!a || a->_animationSlot == kNoSlot) return;
    const std::size_t slot = a->_animationSlot;
    a->_animationSlot = kNoSlot;
    // The loop in Animate goes by index, so moving entries now could skip one or advance it twice.
    if (_stepping) {
        _animated[slot] = nullptr;
        ++_holes;
        return;
    }
    if (slot + 1 < _animated.size()) {
        _animated[slot] = _animated.back();
        _animated[slot]->_animationSlot = slot;
    }
    _animated.pop_back();
}

std::uint32_t AnimationWorld::NewTween() {
    std::uint32_t slot;
    if (!_freeTweens.empty()) {
        slot = _freeTweens.back();
        _freeTweens.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(_tweens.size());
        // Growing the vector may move every TweenState, so no reference to one may be kept across
        // this call; keep id and slot instead.
        _tweens.emplace_back();
    }
    TweenState& t = _tweens[slot];
    t.id = gNextTweenId++;
    // Passes count from 1, so 0 never holds a tween back. One made during pass 5 is first stepped
    // in pass 6.
    t.skipPass = _stepping ? _pass : 0;
    return slot;
}

// A freed slot loses its id and a reused one gets a new id, so a stale handle finds nothing even
// when its slot is busy again.
TweenState* AnimationWorld::FindTween(std::uint64_t id, std::uint32_t slot) {
    if (id == 0 || slot >= _tweens.size() || _tweens[slot].id != id) return nullptr;
    return &_tweens[slot];
}

void AnimationWorld::KillTween(std::uint64_t id, std::uint32_t slot) {
    if (FindTween(id, slot)) FreeTween(slot);
}

void AnimationWorld::FreeTween(std::uint32_t slot) {
    _tweens[slot] = TweenState{};
    _freeTweens.push_back(slot);
}

void AnimationWorld::StepTweens(float dt) {
    for (ShakeSum& s : _shakes) {
        s.total = Vec3::zero();
        s.shaken = false;
    }
    // By index and size read each time: a completion callback may start tweens (they wait for the
    // next frame by their skipPass).
    for (std::uint32_t i = 0; i < _tweens.size(); ++i) {
        TweenState& t = _tweens[i];
        if (t.id == 0 || t.skipPass == _pass) continue;
        if (!t.target) {
            FreeTween(i);  // the target's object is gone: the tween ends with it, without its callback
            continue;
        }
        const bool finished = t.Step(dt);
        if (t.kind == TweenKind::ShakeRotation && t.started) AddShake(t.target.get(), t.offset, t.shakeSum);
        if (!finished) continue;
        // Moved out before the slot is freed, because the callback may start a tween that takes
        // this slot or moves the vector. `t` must not be used from here on.
        std::function<void()> done = std::move(t.onComplete);
        FreeTween(i);
        if (!done) continue;
        // One failing callback must not stop the remaining tweens or skip ApplyShakes.
        try {
            done();
        } catch (const std::exception& e) {
            Log::Error(std::string("tween completion callback: ") + e.what());
        }
    }
    ApplyShakes();
}

void AnimationWorld::AddShake(Transform* target, Vec3 offset, std::size_t& hint) {
    if (hint >= _shakes.size() || _shakes[hint].target.get() != target) {
        hint = 0;
        while (hint < _shakes.size() && _shakes[hint].target.get() != target) ++hint;
        if (hint == _shakes.size()) {
            ShakeSum fresh;
            fresh.target.reset(target);
            _shakes.push_back(std::move(fresh));
        }
    }
    _shakes[hint].total += offset;
    _shakes[hint].shaken = true;
}

void AnimationWorld::ApplyShakes() {
    for (std::size_t i = 0; i < _shakes.size();) {
        ShakeSum& s = _shakes[i];
        Transform* t = s.target.get();
        if (t && s.total != s.applied) {
            // What others turned since the last write (in the object's own axes, as Rotate does)
            // is carried onto the rotation under the offset, so that taking the offset back later
            // leaves exactly their turns: the offset and their turns do not commute.
            const Quat now = t->localRotation();
            const Quat base = s.wrote ? s.base * (s.written.inverse() * now) : now * Quat::Euler(s.applied).inverse();
            t->localRotation(base * Quat::Euler(s.total));
            s.base = base;
            s.written = t->localRotation();
            s.wrote = s.total != Vec3::zero();  // all taken back: the next shake starts from what it finds
            s.applied = s.total;
        }
        // A shake killed early leaves no offset behind: its share is taken back above.
        if (!t || (!s.shaken && s.applied == Vec3::zero())) {
            if (i + 1 < _shakes.size()) s = std::move(_shakes.back());
            _shakes.pop_back();
            continue;
        }
        ++i;
    }
}

}  // namespace Engine
