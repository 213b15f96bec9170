#pragma once
// A state machine of clips driven by named bool and trigger parameters: states, a default state,
// and transitions with conditions and an optional exit time. Shared by every Animator using it.
//
//   {"type": "AnimatorController",
//    "parameters": [{"name": "walk", "type": "Bool"}, {"name": "attack", "type": "Trigger"}],
//    "states": [{"name": "Idle", "clip": {"asset": "assets/anim/idle.json"}},
//               {"name": "Attack", "clip": {"asset": "assets/anim/attack.json"}, "loop": false}],
//    "defaultState": "Idle",
//    "transitions": [{"from": "Idle", "to": "Attack", "conditions": [{"parameter": "attack"}]},
//                    {"from": "Attack", "to": "Idle", "exitTime": 1}]}
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace Engine {

class AnimatorController : public Asset {
public:
    struct Parameter {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Bool;
        bool defaultValue = false;  // bools only
        void Reflect(Reflector& r);
    };
    struct State {
        std::string name;
        Ref<AnimationClip> clip;  // may be empty: the state then lasts one second
        // Far past any real playback rate: a clip a thousand times too fast is an authoring slip.
        static constexpr float kMaxSpeed = 1000;
        float speed = 1;          // 0 to kMaxSpeed
        bool loop = true;
        void Reflect(Reflector& r);
    };
    // Holds when a bool parameter equals `value`, or when a trigger is set (`value` must be true).
    struct Condition {
        std::string parameter;
        bool value = true;
        int index = -1;  // linked
        void Reflect(Reflector& r);
    };
    struct Transition {
        std::string from;  // empty: from any state (never to the state it is already in)
        std::string to;
        std::vector<Condition> conditions;
        // Also requires the current state to have played this many clip lengths (0: no wait).
        float exitTime = 0;
        int fromIndex = -1, toIndex = -1;  // linked
        void Reflect(Reflector& r);
    };

    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::string defaultState;  // empty: the first state
    std::vector<Transition> transitions;

    void Reflect(Reflector& r) override;
    // Resolves the names used by transitions and the default state. Empty when the controller is
    // usable, else what was expected. Loading does this; code that builds a controller calls it.
    std::string Link();

    int FindState(const std::string& name) const;
    int FindParameter(const std::string& name) const;
    int defaultIndex() const { return _defaultIndex; }
    bool linked() const { return _linked; }

private:
    std::string LinkTransition(Transition& t) const;
    int _defaultIndex = -1;
    bool _linked = false;
};

}  // namespace Engine
