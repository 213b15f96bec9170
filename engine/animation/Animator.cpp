/*
 * Runs one object's walk through a controller's states, keeping the changing part here because the
 * controller itself is shared. Calls that need the controller go through Bound, which links it,
 * fills the parameter values and enters the default state on first use or after a change.
 * Parameter setters only store values; the next Advance tests them, takes a transition if one
 * holds, and then moves the clip. Enter is the one place that picks a state, so state and playback
 * always restart together.
 */
#include "engine/animation/Animator.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {

void Animator::Reflect(Reflector& r) { Field(r, "controller", _controller); }

std::string Animator::ValidateContent() const {
    AnimatorController* c = _controller.get();
    if (!c) return {};  // an animator without a controller does nothing
    for (const auto& state : c->states)
        if (AnimationClip* clip = state.clip.get())
            if (std::string error = ClipPlayback::CheckTargets(*clip, *sceneObject()); !error.empty())
                return error + " (state \"" + state.name + "\" of \"" + c->name() + "\")";
    return {};
}

// Only drops the old binding; the next call to Bound does the real work. Clearing _bound makes
// even the same controller bind afresh, and _state = -1 makes Bound return null when the new value
// is null.
void Animator::controller(AnimatorController* value) {
    _controller.reset(value);
    _bound = nullptr;
    _state = -1;
    _playback.Stop();
}

AnimatorController* Animator::Bound() const {
    AnimatorController* c = _controller.get();
    // An unchanged controller with _state still -1 failed to link earlier. It stays unusable
    // without another attempt, so the error is logged once and not every frame.
    if (c == _bound) return _state >= 0 ? c : nullptr;
    _bound = c;
    _state = -1;
    _playback.Stop();
    _values.clear();
    if (!c) return nullptr;
    if (!c->linked())
        if (std::string error = c->Link(); !error.empty()) {
            Log::Error("Animator on \"" + sceneObject()->path() + "\": controller \"" + c->name() + "\" expects " + error);
            return nullptr;
        }
    // One entry per parameter, in the controller's order, so that linked condition indices fit. A
    // trigger starts unset even if its default is true.
    for (const auto& p : c->parameters) _values.push_back(p.type == AnimatorParameterType::Bool && p.defaultValue);
    Enter(c->defaultIndex());
    return c;
}

// Needs _bound set and a valid index. Entering the state already current starts its clip again
// from the beginning.
void Animator::Enter(int state) const {
    _state = state;
    const AnimatorController::State& s = _bound->states[static_cast<std::size_t>(state)];
    _playback.Start(s.clip.get(), sceneObject() ? sceneObject()->transform() : nullptr);
}

// Callers index _values with the result. The call to Bound here is what makes sure those values
// exist, even before the first Advance.
int Animator::Parameter(const std::string& name, const char* operation) const {
    AnimatorController* c = Bound();
    int index = c ? c->FindParameter(name) : -1;
    if (index < 0)
        Log::Warning(std::string("Animator.") + operation + ": no parameter \"" + name + "\" on \"" +
                     (sceneObject() ? sceneObject()->path() : std::string()) + "\"");
    return index;
}

void Animator::SetBool(const std::string& name, bool value) {
    int i = Parameter(name, "SetBool");
    if (i >= 0) _values[static_cast<std::size_t>(i)] = value;
}

bool Animator::GetBool(const std::string& name) const {
    int i = Parameter(name, "GetBool");
    return i >= 0 && _values[static_cast<std::size_t>(i)];
}

// A trigger shares the storage of a bool; the difference shows only when TakeTransition clears it.
void Animator::SetTrigger(const std::string& name) { SetBool(name, true); }

void Animator::ResetTrigger(const std::string& name) {
    int i = Parameter(name, "ResetTrigger");
    if (i >= 0) _values[static_cast<std::size_t>(i)] = 0;
}

const std::string& Animator::currentStateName() const {
    static const std::string none;
    AnimatorController* c = Bound();
    return c ? c->states[static_cast<std::size_t>(_state)].name : none;
}

void Animator::Play(const std::string& stateName) {
    AnimatorController* c = Bound();
    int index = c ? c->FindState(stateName) : -1;
    if (index < 0) {
        Log::Warning("Animator.Play: no state \"" + stateName + "\" on \"" +
                     (sceneObject() ? sceneObject()->path() : std::string()) + "\"");
        return;
    }
    // Parameters are left alone, so a trigger set earlier can still cause a transition out of this
    // state on the next Advance.
    Enter(index);
}

bool Animator::TakeTransition(AnimatorController& c, bool anyState) {
    for (const auto& t : c.transitions) {
        // The any-state pass skips transitions with a named source and those leading to the
        // current state; otherwise a bool held true would restart its state every frame. The other
        // pass keeps only transitions whose source is the current state.
        if (anyState ? (t.fromIndex >= 0 || t.toIndex == _state) : t.fromIndex != _state) continue;
        // The time counts on through loops, so an exit time of 0.5 holds from the middle of the
        // first pass onwards, not just in the middle of each pass.
        if (_playback.normalizedTime() < t.exitTime) continue;
        bool holds = true;
        for (const auto& cond : t.conditions) {
            const bool v = _values[static_cast<std::size_t>(cond.index)] != 0;
            if (v != cond.value) {
                holds = false;
                break;
            }
        }
        if (!holds) continue;
        // Triggers are used up only once every condition holds. If "attack" is set but a second
        // condition fails, "attack" stays set for a later frame.
        for (const auto& cond : t.conditions)
            if (c.parameters[static_cast<std::size_t>(cond.index)].type == AnimatorParameterType::Trigger)
                _values[static_cast<std::size_t>(cond.index)] = 0;
        Enter(t.toIndex);
        return true;
    }
    return false;
}

Vec3 Animator::animatedPosition() const { return transform()->position(); }

void Animator::Advance(float dt, bool pose) {
    AnimatorController* c = Bound();
    if (!c) return;
    // Transitions from any state come first; then the current state's own, in authored order.
    if (!TakeTransition(*c, true)) TakeTransition(*c, false);
    // Looked up after the transition, so a newly entered state already plays with its own speed
    // and loop flag this frame.
    const AnimatorController::State& s = c->states[static_cast<std::size_t>(_state)];
    _playback.Advance(dt * s.speed * _speed, s.loop, *this, pose);
}

void Animator::OnActivate() { sceneObject()->world()->System<AnimationWorld>().Add(this); }

// May run in the middle of the animation step: Remove then blanks the slot instead of moving
// entries. The world or the system may be absent, and then there is nothing to unregister from.
void Animator::OnDeactivate() {
    if (auto* w = sceneObject()->world())
        if (auto* sys = w->FindSystem<AnimationWorld>()) sys->Remove(this);
}

}  // namespace Engine
