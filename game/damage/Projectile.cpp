/*
 * Moves a shot by its own velocity every frame and tests the path flown at a coarser interval.
 * OnActivate takes the starting point from the transform; from then on _position is the master
 * copy, and Move writes it back to the transform. CheckCollision passes the segment between
 * _collisionLastPoint and _position to DetectHits, which deals damage, reports the hit and may end
 * the shot. Lifetime, distance and impact all end it through Destroy.
 */
#include "game/damage/Projectile.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "framework/SharedLink.h"
#include "game/services/FxService.h"
#include "game/damage/BallisticsExtension.h"
#include "game/services/GameSounds.h"
#include "game/services/LevelStatistics.h"
#include "game/damage/IProjectileCollisionHandler.h"

namespace Client::Weapon {

using namespace Engine;

void Projectile::Reflect(Reflector& r) {
    Field(r, "_gravity", _gravity);
    Field(r, "_layerMask", _layerMask);
    Field(r, "_needRotationUpdate", _needRotationUpdate);
    Field(r, "_impactFxName", _impactFxName);
    Field(r, "_lifetime", _lifetime, [](float v) { return v >= 0; }, "a lifetime of 0 seconds or more");
    Field(r, "_needDestroyOnCollision", _needDestroyOnCollision);
    Field(r, "_raycastMethod", _raycastMethod);
    Field(r, "_damage", _damage);
    Field(r, "_impactSound", _impactSound);
}

void Projectile::OnCreate() {
    // External links are process-wide: the injector would only forward to the registry.
    _fxService.reset(SharedLink::GetLink<Client::Game::FxService>());
}

// The object must be in place before it is activated, since both ends of the first checked segment
// are read here.
void Projectile::OnActivate() {
    _position = transform()->position();
    _collisionLastPoint = _position;
    Invoke([this] { Destroy(); }, _lifetime);
}

void Projectile::OnUpdate() {
    const float dt = Time::deltaTime();
    Move(dt);
    CheckCollision(dt);
}

// Velocity changes before position, so a step already uses the new speed: from rest, 0.1 s at
// -9.81 gives -0.981 and a drop of 0.0981.
void Projectile::Move(float dt) {
    _velocity += _gravity * dt;
    _position += _velocity * dt;
    if (_position.magnitude() > kMaxDistanceFromOrigin) {
        Destroy();
        return;
    }
    if (_needRotationUpdate)
        transform()->SetPositionAndRotation(_position, Quat::LookRotation(_velocity, Vec3::up()));
    else
        transform()->position(_position);
}

void Projectile::CheckCollision(float dt) {
    _collisionTime += dt;
    // With 0.04 s frames the third one passes the period at 0.12 and carries 0.02 over; a 0.25 s
    // frame makes one check and carries 0.05.
    if (_collisionTime <= kCollisionPeriod) return;
    // Time beyond one period in a single frame is dropped on purpose: one check per frame at most.
    _collisionTime = std::fmod(_collisionTime, kCollisionPeriod);
    DetectHits();
    // Moves on after a miss too, so consecutive segments join without gaps.
    _collisionLastPoint = _position;
}

static IProjectileCollisionHandler* HandlerOf(Collider* collider) {
    return collider->sceneObject()->GetComponent<IProjectileCollisionHandler>();
}

void Projectile::DetectHits() {
    switch (_raycastMethod) {
        case RaycastMethod::Linecast: {
            RaycastHit hit;
            if (!Physics::Linecast(_collisionLastPoint, _position, hit, _layerMask)) return;
            if (auto* handler = HandlerOf(hit.collider)) {
                handler->TakeDamage(_damage, _source.get());
                ReportHit();
            }
            // A surface without a handler still gets the impact and stops the shot; the 0.1 offset
            // lifts the effect off the surface.
            PlayImpact(hit.point + hit.normal * 0.1f);
            if (_needDestroyOnCollision) Destroy();
            return;
        }
        case RaycastMethod::CapsuleOverlap: {
            // Every layer: the capsule mode ignores the mask.
            int n = Physics::OverlapCapsule(_collisionLastPoint, _position, kCapsuleRadius, _overlaps);
            for (int i = 0; i < n; ++i)
                if (auto* handler = HandlerOf(_overlaps[i])) {
                    handler->TakeDamage(_damage, _source.get());
                    ReportHit();
                }
            // Any overlapped collider ends the shot, with or without a handler.
            if (n > 0 && _needDestroyOnCollision) Destroy();
            return;
        }
    }
}

void Projectile::PlayImpact(Vec3 position) {
    if (auto* fx = _fxService.get()) fx->PlayWorld(_impactFxName, position);
    Client::GameSounds::Play(_impactSound.c_str());
}

void Projectile::ReportHit() {
    if (_hitReported) return;  // accuracy counts shots that hit, not targets touched
    _hitReported = true;
    Client::Game::LevelStatistics::ReportHit();
}

// Call after OnActivate, because the launch is computed from _position. A point 20 units away with
// multiplier 1 gives a flight of 1 second.
void Projectile::SetVelocityToPoint(Vec3 point, float speedMultiplier) {
    float duration = Distance(point, _position) * 0.05f * speedMultiplier;
    _velocity = BallisticsExtension::GetVelocity(_position, point, _gravity, duration);
}

void Projectile::Destroy() {
    Engine::Destroy(sceneObject());  // asking twice is harmless
}

}  // namespace Client::Weapon
