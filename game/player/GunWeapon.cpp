/*
 * Launches projectiles from a muzzle and leaves the pacing to a cooldown behaviour, which is bound
 * to the gun and its clip data through an injector and switched on and off with the component. A
 * shot asks the connector for a target, hands damage and source to the new projectile, then sends
 * the shot message and plays the sound.
 */
#include "game/player/GunWeapon.h"

#include "game/services/GameSounds.h"

#include "engine/content/Content.h"
#include "engine/core/SceneObject.h"
#include "framework/SharedObject.h"
#include "game/damage/Projectile.h"
#include "game/player/PlayerWeaponConnector.h"

namespace Client::PlayerWeapon {

void GunWeapon::ApplyRanks(float damageScale, float rateScale) {
    _damage = ScaledDamage(_damage, damageScale);
    _weaponData.rateOfFire /= rateScale;
    _weaponData.clipCooldown /= rateScale;
}

using namespace Engine;

void GunWeapon::Reflect(Reflector& r) {
    Field(r, "_projectileTemplate", _projectileTemplate);
    Field(r, "_point", _point);
    Field(r, "_damage", _damage);
    Field(r, "_forceMultiplier", _forceMultiplier);
    Field(r, "_weaponData", _weaponData);
    Field(r, "_shotSound", _shotSound);
}

float GunWeapon::cooldownNormalized() const {
    // A clip cooldown of zero reports 1, a finished recovery, instead of dividing by zero.
    return _weaponData.clipCooldown > 0 ? _weaponBeheaviour.cooldown() / _weaponData.clipCooldown : 1.0f;
}

void GunWeapon::OnCreate() {
    // The gun goes first so that it is also the routine host the behaviour asks for.
    auto* injector = sceneObject()->GetComponent<SharedObject>();
    if (!injector) injector = sceneObject()->AddComponent<SharedObject>();
    injector->AddInterLink(this);
    injector->AddInterLink(&_weaponData);
    _playerWeaponConnector.reset(sceneObject()->GetComponentInParent<PlayerWeaponConnector>());
    // Bound last, once the gun and its data are registered as links.
    _weaponBeheaviour.Bind(*injector);
}

void GunWeapon::OnActivate() { _weaponBeheaviour.enabled(true); }

void GunWeapon::OnDeactivate() { _weaponBeheaviour.enabled(false); }

void GunWeapon::Shot() {
    Transform* muzzle = _point ? _point.get() : transform();
    const Vec3 forward = muzzle->forward();
    SceneObject* copy = nullptr;
    if (_projectileTemplate)
        copy = Instantiate(_projectileTemplate, muzzle->position(), Quat::LookRotation(forward, Vec3::up()));
    auto* connector = _playerWeaponConnector.get();
    if (auto* projectile = copy ? copy->GetComponent<Weapon::Projectile>() : nullptr) {
        projectile->damage(_damage);
        projectile->source(_source.get());
        Vec3 target;
        // Without a connector or a target the projectile flies straight along the muzzle at
        // kUnaimedSpeed, and _forceMultiplier plays no part.
        if (connector && connector->ProjectileTarget(target))
            projectile->SetVelocityToPoint(target, _forceMultiplier);
        else
            projectile->velocity(forward * kUnaimedSpeed);
    }
    if (connector) connector->SendShotMessage();
    GameSounds::Play(_shotSound.c_str());
}

}  // namespace Client::PlayerWeapon
