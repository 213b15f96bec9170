/*
 * Ties the routines and timed calls a component starts to that component. Routines sit in one
 * table keyed by component address, and `_hasRoutines` tells whether an entry exists, so
 * components without one skip the lookup. Each accepted routine is also registered with the
 * owner's world, while timed calls go straight to the current world with the component as their
 * owner.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {

std::unordered_map<const Component*, Component::RoutineList>& Component::RoutineTable() {
    static auto* table = new std::unordered_map<const Component*, RoutineList>;  // never freed: components may outlive static teardown
    return *table;
}

Component::~Component() {
    if (!_hasRoutines) return;
    auto it = RoutineTable().find(this);
    RoutineList routines = std::move(it->second);
    RoutineTable().erase(it);
    // A running routine is only marked stopped: its own code may have led here, and destroying it
    // mid-step would pull its state from under it.
    for (auto& r : routines) {
        r->stopped = true;
        if (!r->running) r->Destroy();
    }
}

void Component::OnUpdate() { _noUpdate = true; }
void Component::OnLateUpdate() { _noLateUpdate = true; }

Transform* Component::transform() const { return _owner ? _owner->transform() : nullptr; }

RoutineHandle Component::StartRoutine(Routine routine) {
    auto state = routine.state();
    if (!state) return {};
    state->started = true;
    if ((!_active && !_creating) || !_owner || !_owner->world()) {
        Log::Warning("StartRoutine on a component that is not active: the routine does not run");
        state->Destroy();
        return {};
    }
    RoutineList& routines = RoutineTable()[this];
    _hasRoutines = true;
    // Dropping finished routines at each start keeps a long-lived component's list from growing.
    std::erase_if(routines, [](const std::shared_ptr<RoutineState>& r) { return r->finished(); });
    state->owner = this;
    routines.push_back(state);
    _owner->world()->RegisterRoutine(state);
    return RoutineHandle(state);
}

void Component::StopAllRoutines() {
    if (!_hasRoutines) return;
    // The list is moved out first, so a routine started while these are destroyed cannot disturb
    // the loop.
    RoutineList routines = std::move(RoutineTable()[this]);
    RoutineTable()[this].clear();
    for (auto& r : routines) {
        r->stopped = true;
        if (!r->running) r->Destroy();
    }
}

Component::TimedCallId Component::Invoke(std::function<void()> fn, float delay) {
    return World::Current().AddTimedCall(this, std::move(fn), delay, 0.0f);
}

Component::TimedCallId Component::InvokeRepeating(std::function<void()> fn, float firstDelay, float period) {
    // Invoke passes period 0 for a single call, so a period of zero or less becomes a tiny
    // positive one.
    return World::Current().AddTimedCall(this, std::move(fn), firstDelay, period > 0 ? period : 1e-6f);
}

void Component::CancelInvoke(TimedCallId id) { World::Current().CancelTimedCall(id); }
void Component::CancelAllInvokes() { World::Current().CancelTimedCalls(this); }
void Component::CancelTimedCallsNow() {
    if (World::HasCurrent()) World::Current().CancelTimedCalls(this);
}

}  // namespace Engine
