#pragma once
// Base of everything attached to a scene object: lifecycle steps, routines and timed calls.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Engine {

class SceneObject;
class Transform;
class Reflector;

class Component : public EngineObject {
public:
    Component() = default;
    ~Component() override;

    SceneObject* sceneObject() const { return _owner; }
    Transform* transform() const;

    // Lower runs first, both in a batch of new components and in the per-frame steps.
    virtual int executionOrder() const { return 0; }
    // Names the serialized fields; drives loading, saving and cloning.
    virtual void Reflect(Reflector&) {}
    // Checked once a whole file is loaded (its references resolved): empty when the component is
    // usable, else what was expected. A non-empty answer fails the load.
    virtual std::string ValidateContent() const { return {}; }

    bool isCreated() const { return _created; }
    bool isActive() const { return _active; }
    bool destroyRequested() const { return _destroyRequested; }

    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    using TimedCallId = std::uint64_t;
    // Timed calls keep running while the object is inactive and end with the component.
    TimedCallId Invoke(std::function<void()> fn, float delay);
    TimedCallId InvokeRepeating(std::function<void()> fn, float firstDelay, float period);
    void CancelInvoke(TimedCallId id);
    void CancelAllInvokes();

protected:
    friend class World;
    friend class SceneObject;

    // Once, the first time the object is active in the hierarchy; followed at once by OnActivate.
    virtual void OnCreate() {}
    virtual void OnActivate() {}
    // Once, in the frame after activation, before the first OnUpdate.
    virtual void OnFirstFrame() {}
    // The base versions tell the world this type has no such step, so it stops walking the component
    // there; an override never calls them.
    virtual void OnUpdate();
    virtual void OnLateUpdate();
    virtual void OnDeactivate() {}
    // Only for components whose OnCreate ran.
    virtual void OnDestroyed() {}
    virtual void OnFocus(bool /*hasFocus*/) {}

private:
    // Bits only, the routines kept aside: a copied enemy has a score of components.
    SceneObject* _owner = nullptr;
    bool _created : 1 = false;
    bool _active : 1 = false;
    bool _started : 1 = false;
    bool _listed : 1 = false;  // in the world's per-frame lists (or on its way there)
    bool _creating : 1 = false;  // inside OnCreate: routines may start already
    bool _noUpdate = false;  // defines no OnUpdate (whole: the world walks its lists by member pointer)
    bool _noLateUpdate = false;  // defines no OnLateUpdate
    bool _destroyRequested : 1 = false;
    bool _destroyedStepRan : 1 = false;
    bool _hasRoutines : 1 = false;  // has an entry in the routine table
    void CancelTimedCallsNow();
    // The routines each component started, for the few that start any.
    using RoutineList = std::vector<std::shared_ptr<RoutineState>>;
    static std::unordered_map<const Component*, RoutineList>& RoutineTable();
};

}  // namespace Engine
