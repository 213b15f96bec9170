/*
 * Answers the weapons' aiming questions with ray casts and passes their shot messages on. A
 * projectile's target comes from the aim assist first and a plain ray second, both with the same
 * mask and reach. The shot event is looked up once at creation, and each shot then invokes that
 * stored pointer.
 */
#include "game/player/PlayerWeaponConnector.h"

#include "game/services/LevelStatistics.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "framework/SharedObject.h"
#include "game/player/AimAssist.h"

namespace Client::PlayerWeapon {

using namespace Engine;

void PlayerWeaponConnector::Reflect(Reflector& r) {
    Field(r, "_projectilePointMask", _projectilePointMask);
    Field(r, "_rootSharedObject", _rootSharedObject);
    Field(r, "_enemyMask", _enemyMask);
    Field(r, "_groundMask", _groundMask);
}

// An empty string means the content is valid; otherwise the text names what is needed.
std::string PlayerWeaponConnector::ValidateContent() const {
    return _rootSharedObject ? std::string() : std::string("a _rootSharedObject (the player's SharedObject)");
}

void PlayerWeaponConnector::OnCreate() {
    if (auto* root = _rootSharedObject.get()) _shotEvent = &root->GetInternalEvent<WeaponShotEvent>();
}

bool PlayerWeaponConnector::RaycastForProjectilePoint(RaycastHit& hit) const {
    const Transform* t = transform();
    return Physics::Raycast(t->position(), t->forward(), hit, kProjectilePointDistance, _projectilePointMask);
}

// point is written only when the result is true, so a caller must not read it after false.
bool PlayerWeaponConnector::ProjectileTarget(Vec3& point) const {
    const Transform* t = transform();
    if (auto assisted = AimAssist::Target(t->position(), t->forward(), _projectilePointMask, kProjectilePointDistance)) {
        point = *assisted;
        return true;
    }
    RaycastHit hit;
    if (!RaycastForProjectilePoint(hit)) return false;
    point = hit.point;
    return true;
}

// Origin, direction and reach come from the caller and only the mask from this component.
// RemoteWeapon pairs this with GroundRaycast to find the ground below an aimed enemy.
bool PlayerWeaponConnector::EnemyRaycast(Vec3 position, Vec3 direction, RaycastHit& hit, float maxDistance) const {
    return Physics::Raycast(position, direction, hit, maxDistance, _enemyMask);
}

bool PlayerWeaponConnector::GroundRaycast(Vec3 position, Vec3 direction, RaycastHit& hit, float maxDistance) const {
    return Physics::Raycast(position, direction, hit, maxDistance, _groundMask);
}

void PlayerWeaponConnector::SendShotMessage() {
    // The event is a raw pointer obtained from the root object, so the root reference is tested as
    // well before it is used.
    if (_shotEvent && _rootSharedObject) _shotEvent->Invoke(WeaponShotEvent{});
    // Stands outside the condition, so a shot is reported even when there is no event to invoke.
    Game::LevelStatistics::ReportShot();
}

}  // namespace Client::PlayerWeapon
