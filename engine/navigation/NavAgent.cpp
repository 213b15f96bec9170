/*
 * Connects a walking character to the navigation world, which does the pathfinding and movement.
 * The pointer _nav doubles as the joined flag: Join sets it, Leave clears it, and while it is null
 * the queries answer false, zero velocity or infinite distance. Setters store their value on the
 * agent before telling the world, so settings made while it is out are kept for the next Join.
 */
#include "engine/navigation/NavAgent.h"

#include <algorithm>
#include <limits>

#include "engine/content/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavigationWorld.h"

namespace Engine {

namespace {
// NaN fails this test too, since every ordered comparison with it is false.
bool NonNegative(float v) { return v >= 0; }
bool Positive(float v) { return v > 0; }
}  // namespace

NavAgent::~NavAgent() { Leave(); }

// While the agent is out of the world the target is just stored, with the flag marking it as
// wanted.
void NavAgent::destination(Vec3 target) {
    _destination = target;
    _hasDestination = true;
    if (_nav) _nav->RequestPath(*this);
}

void NavAgent::ResetPath() {
    _hasDestination = false;
    if (_nav) _nav->Stop(*this);
}

bool NavAgent::pathPending() const { return _nav && _nav->PathPending(*this); }
bool NavAgent::hasPath() const { return _nav && _nav->HasPath(*this); }
float NavAgent::remainingDistance() const {
    return _nav ? _nav->RemainingDistance(*this) : std::numeric_limits<float>::infinity();
}
Vec3 NavAgent::velocity() const { return _nav ? _nav->Velocity(*this) : Vec3{}; }
bool NavAgent::isOnNavMesh() const { return _nav && _nav->OnMesh(*this); }

void NavAgent::speed(float value) {
    _speed = std::max(value, 0.0f);
    ParametersChanged();
}
void NavAgent::speedFactor(float value) {
    // Clamping comes before the comparison, so passing -1 when the factor is already 0 changes
    // nothing and skips the update.
    value = std::max(value, 0.0f);
    if (value == _speedFactor) return;
    _speedFactor = value;
    ParametersChanged();
}
void NavAgent::Push(Vec3 offset) {
    if (_nav) _nav->Push(*this, offset);
}
void NavAgent::acceleration(float value) {
    _acceleration = std::max(value, 0.0f);
    ParametersChanged();
}
void NavAgent::angularSpeed(float value) { _angularSpeed = std::max(value, 0.0f); }
void NavAgent::radius(float value) {
    _radius = std::max(value, 0.0f);
    ParametersChanged();
}
void NavAgent::height(float value) {
    _height = std::max(value, 0.01f);
    ParametersChanged();
}
void NavAgent::stoppingDistance(float value) { _stoppingDistance = std::max(value, 0.0f); }

void NavAgent::enabled(bool value) {
    if (value == _enabled) return;
    _enabled = value;
    if (!value) {
        // Enabling on an inactive object only records the flag; OnActivate joins later.
        Leave();
    } else if (isActive()) {
        Join();
    }
}

void NavAgent::Reflect(Reflector& r) {
    Field(r, "speed", _speed, NonNegative, "a speed of 0 or more");
    Field(r, "acceleration", _acceleration, NonNegative, "an acceleration of 0 or more");
    Field(r, "angularSpeed", _angularSpeed, NonNegative, "an angular speed of 0 or more");
    Field(r, "radius", _radius, NonNegative, "a radius of 0 or more");
    Field(r, "height", _height, Positive, "a height above 0");
    Field(r, "stoppingDistance", _stoppingDistance, NonNegative, "a stopping distance of 0 or more");
    Field(r, "enabled", _enabled);
}

void NavAgent::OnActivate() {
    if (_enabled) Join();
}

void NavAgent::OnDeactivate() { Leave(); }

void NavAgent::Join() {
    // Guards against adding the same agent twice.
    if (_nav) return;
    _nav = &sceneObject()->world()->System<NavigationWorld>();
    _nav->Add(*this);
}

// Leaving the mesh drops the path: coming back starts from wherever the transform is then.
void NavAgent::Leave() {
    // Returning here keeps a destination that was set while disabled; one set before disabling is
    // dropped below.
    if (!_nav) return;
    _nav->Remove(*this);
    _nav = nullptr;
    _hasDestination = false;
}

void NavAgent::ParametersChanged() {
    if (_nav) _nav->ApplyParameters(*this);
}

}  // namespace Engine
