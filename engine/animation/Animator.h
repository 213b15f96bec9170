#pragma once
// Plays an AnimatorController on its object: keeps the parameter values and the current state,
// takes at most one transition per frame, and plays the state's clip (tracks below this object,
// events on this object's components). Advanced in the animation step while active; parameters
// and state are kept while inactive.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/AnimationWorld.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/ClipPlayback.h"
#include "engine/core/Component.h"

namespace Engine {

class Animator : public Component, public AnimationWorld::Animated {
public:
    void Reflect(Reflector& r) override;
    // Every clip's track paths and event methods must exist on this object.
    std::string ValidateContent() const override;

    AnimatorController* controller() const { return _controller.get(); }
    // Restarts at the controller's default state with its default parameter values.
    void controller(AnimatorController* value);

    // An unknown name logs a warning and does nothing (reads false).
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;  // also reads whether a trigger is set
    // Stays set until a transition that tests it is taken, or until reset.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);

    // Empty when there is no usable controller.
    const std::string& currentStateName() const;
    // Enters the state now, from its start. An unknown name logs a warning.
    void Play(const std::string& stateName);
    // Clip lengths the current state has played (1.5 = halfway through its second pass).
    float normalizedTime() const { return _playback.normalizedTime(); }
    // Multiplies the time every state plays at (0 holds the pose, events included); default 1.
    float speed() const { return _speed; }
    void speed(float value) { _speed = value > 0 ? value : 0; }

    void Advance(float dt, bool pose) override;
    Vec3 animatedPosition() const override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    // The controller if it is usable, binding it (default state and values) when it changed.
    AnimatorController* Bound() const;
    int Parameter(const std::string& name, const char* operation) const;
    bool TakeTransition(AnimatorController& c, bool anyState);
    void Enter(int state) const;

    Ref<AnimatorController> _controller;
    // Bound lazily from const readers too.
    mutable const AnimatorController* _bound = nullptr;
    mutable std::vector<std::uint8_t> _values;  // per parameter: bool value or trigger set
    mutable int _state = -1;
    mutable ClipPlayback _playback;
    float _speed = 1;
};

}  // namespace Engine
