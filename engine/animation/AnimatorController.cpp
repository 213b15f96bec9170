/*
 * Reads a controller's content and turns the names in it into list positions, so that playback
 * compares integers instead of strings. Reflect takes parameters and states first because the
 * default state and the transitions are looked up in them, then Link settles the whole. Errors are
 * phrased as what was expected, which lets callers put their own words in front.
 */
#include "engine/animation/AnimatorController.h"

namespace Engine {

namespace {
// Compares each pair once, exactly and by case; lists of none or one pass. Distinct names matter
// because the Find methods return the first match, which would hide a second entry.
template <class T>
bool UniqueNames(const std::vector<T>& list) {
    for (std::size_t i = 0; i < list.size(); ++i)
        for (std::size_t j = i + 1; j < list.size(); ++j)
            if (list[i].name == list[j].name) return false;
    return true;
}
bool NotEmpty(const std::string& s) { return !s.empty(); }
}  // namespace

void AnimatorController::Parameter::Reflect(Reflector& r) {
    Field(r, "name", name, NotEmpty, "a parameter name");
    Field(r, "type", type);
    Field(r, "default", defaultValue);
}

void AnimatorController::State::Reflect(Reflector& r) {
    Field(r, "name", name, NotEmpty, "a state name");
    Field(r, "clip", clip);
    // Both limits are allowed. A NaN fails the comparisons and is refused too.
    Field(r, "speed", speed, [](float v) { return v >= 0 && v <= kMaxSpeed; }, "a speed of 0 to 1000");
    Field(r, "loop", loop);
}

void AnimatorController::Condition::Reflect(Reflector& r) {
    Field(r, "parameter", parameter);
    Field(r, "value", value);
}

void AnimatorController::Transition::Reflect(Reflector& r) {
    Field(r, "from", from);
    Field(r, "to", to);
    Field(r, "conditions", conditions);
    Field(r, "exitTime", exitTime, [](float v) { return v >= 0; }, "an exit time of 0 or more");
}

void AnimatorController::Reflect(Reflector& r) {
    Field(r, "parameters", parameters, UniqueNames<Parameter>, "parameters with distinct names");
    Field(r, "states", states, UniqueNames<State>, "states with distinct names");
    // An empty name passes here, and Link turns it into state 0.
    Field(r, "defaultState", defaultState,
          [this](const std::string& s) { return s.empty() || FindState(s) >= 0; }, "the name of one of the states");
    // Written out rather than through Field so that a bad name is reported at its own transition.
    if (r.BeginField("transitions")) {
        const std::size_t n = r.BeginList(transitions.size());
        if (r.reading()) transitions.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            r.BeginElement(i);
            ReflectValue(r, transitions[i]);
            if (r.reading())
                if (std::string error = LinkTransition(transitions[i]); !error.empty()) r.Fail(error);
            r.EndElement();
        }
        r.EndList();
        r.EndField();
    }
    // Links the transitions a second time, which gives the same indices, but also sets the default
    // index, refuses an empty state list and marks the controller linked.
    if (r.reading())
        if (std::string error = Link(); !error.empty()) r.Fail(error);
}

int AnimatorController::FindState(const std::string& name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(const std::string& name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string AnimatorController::LinkTransition(Transition& t) const {
    // An empty "from" keeps this -1, which Animator reads as "from any state". The reset also
    // clears an index left by an earlier link.
    t.fromIndex = -1;
    if (!t.from.empty() && (t.fromIndex = FindState(t.from)) < 0)
        return "a \"from\" state that the controller defines (there is no state \"" + t.from + "\")";
    if ((t.toIndex = FindState(t.to)) < 0)
        return "a \"to\" state that the controller defines (there is no state \"" + t.to + "\")";
    for (Condition& c : t.conditions) {
        // The same index serves `parameters` here and each Animator's value list, which is built
        // in the same order.
        if ((c.index = FindParameter(c.parameter)) < 0)
            return "conditions on the controller's parameters (there is no parameter \"" + c.parameter + "\")";
        // Such a condition would hold whenever the trigger is not set, leaving nothing for the
        // transition to use up.
        if (parameters[c.index].type == AnimatorParameterType::Trigger && !c.value)
            return "a trigger condition without \"value\": false (trigger \"" + c.parameter + "\")";
    }
    return {};
}

// The flag goes down first and up only at the end, so a failure part-way leaves the controller
// unlinked. Indices are positions: after adding, removing or reordering states or parameters, call
// this again, or transitions may point at the wrong entry.
std::string AnimatorController::Link() {
    _linked = false;
    if (states.empty()) return "a controller with at least one state";
    _defaultIndex = defaultState.empty() ? 0 : FindState(defaultState);
    if (_defaultIndex < 0) return "a default state that the controller defines (there is no state \"" + defaultState + "\")";
    for (std::size_t i = 0; i < transitions.size(); ++i)
        if (std::string error = LinkTransition(transitions[i]); !error.empty())
            return "transition " + std::to_string(i) + ": " + error;
    _linked = true;
    return {};
}

}  // namespace Engine
