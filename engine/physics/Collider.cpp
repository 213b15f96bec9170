/*
 * Keeps a collider registered with its world's PhysicsWorld while it is active and enabled.
 * PhysicsWorld sets `_world` and `_body` in Add and clears them in Remove, so leaving twice, as on
 * deactivation and then destruction, does nothing the second time.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/content/Reflector.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

Collider::~Collider() {
    // A collider freed without its lifecycle steps (its world torn down around it) still leaves.
    if (_world) _world->Remove(*this);
}

void Collider::enabled(bool value) {
    if (_enabled == value) return;
    _enabled = value;
    // While inactive only the flag changes; OnActivate reads it later.
    if (!isActive()) return;
    if (value)
        Join();
    else
        Leave();
}

void Collider::center(Vec3 value) {
    _center = value;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const { return _body ? _body->rigidbody : nullptr; }

void Collider::Reflect(Reflector& r) {
    Field(r, "enabled", _enabled);
    Field(r, "center", _center, [](Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); },
          "a finite centre");
}

void Collider::OnActivate() {
    if (_enabled) Join();
}

void Collider::OnDeactivate() { Leave(); }
void Collider::OnDestroyed() { Leave(); }

void Collider::Join() {
    if (World* w = sceneObject()->world()) w->System<PhysicsWorld>().Add(*this);
}

void Collider::Leave() {
    if (_world) _world->Remove(*this);
}

void Collider::ShapeChanged() {
    // An unregistered collider needs nothing here: Add builds the shape from the fields as they
    // are then.
    if (_world) _world->Rebuild(*this);
}

}  // namespace Engine
