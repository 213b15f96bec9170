/*
 * Keeps a body's settings in plain fields and passes each change to the physics world while the
 * component is registered with one. OnActivate registers it, and deactivation or destruction takes
 * it out again. The world's pointer and the body's pointer may both be null, so settings and
 * velocity can be given before any simulation exists. Position is not stored here: it goes through
 * the transform.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Reflector.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

Rigidbody::~Rigidbody() {
    if (_world) _world->Remove(*this);
}

void Rigidbody::mass(float value) {
    // std::max returns its first argument when the comparison fails, so a NaN becomes 0 as well.
    _mass = std::max(0.0f, value);
    SettingsChanged();
}

void Rigidbody::useGravity(bool value) {
    _useGravity = value;
    SettingsChanged();
}

void Rigidbody::isKinematic(bool value) {
    _isKinematic = value;
    SettingsChanged();
}

void Rigidbody::collidesWithBodies(bool value) {
    _collidesWithBodies = value;
    SettingsChanged();
}

void Rigidbody::drag(float value) {
    _drag = Mathf::Clamp01(value);
    SettingsChanged();
}

void Rigidbody::angularDrag(float value) {
    _angularDrag = Mathf::Clamp01(value);
    SettingsChanged();
}

void Rigidbody::SettingsChanged() {
    if (_world) _world->Refresh(*this);
}

Vec3 Rigidbody::velocity() const {
    if (btRigidBody* b = _body ? _body->rigid() : nullptr) return FromBullet(b->getLinearVelocity());
    return _velocity;
}

void Rigidbody::velocity(Vec3 value) {
    // Stored before any early return, so the value is kept when there is no Bullet body to take
    // it.
    _velocity = value;
    btRigidBody* b = _body ? _body->rigid() : nullptr;
    if (!b || b->isStaticOrKinematicObject()) return;
    b->setLinearVelocity(ToBullet(value));
    // Bullet does not move a sleeping body, so a new velocity needs the wake-up to show.
    b->activate(true);
}

Vec3 Rigidbody::position() const { return transform()->position(); }

void Rigidbody::position(Vec3 value) { transform()->position(value); }

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = _body ? _body->rigid() : nullptr;
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

Collider* Rigidbody::collider() const { return _body ? _body->collider : nullptr; }

void Rigidbody::Reflect(Reflector& r) {
    auto unit = [](float v) { return v >= 0 && v <= 1; };
    // A NaN fails v >= 0 by itself; isfinite is there to reject infinity.
    Field(r, "mass", _mass, [](float v) { return v >= 0 && std::isfinite(v); }, "a mass of 0 or more");
    Field(r, "useGravity", _useGravity);
    Field(r, "isKinematic", _isKinematic);
    Field(r, "drag", _drag, unit, "a drag from 0 to 1");
    Field(r, "angularDrag", _angularDrag, unit, "an angular drag from 0 to 1");
    Field(r, "collidesWithBodies", _collidesWithBodies);
}

void Rigidbody::OnActivate() {
    if (World* w = sceneObject()->world()) w->System<PhysicsWorld>().Add(*this);
}

void Rigidbody::OnDeactivate() {
    if (_world) _world->Remove(*this);
}

void Rigidbody::OnDestroyed() { OnDeactivate(); }

}  // namespace Engine
