#pragma once
// The clip weapon that fires ballistic projectiles towards the aimed point (or the enemy the aim
// assist picks near it).
#include <string>

#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/player/IPlayerWeapon.h"
#include "game/player/WeaponCooldownBehaviour.h"
#include "game/player/WeaponData.h"
#include "game/services/GameSounds.h"

namespace Client::PlayerWeapon {

class PlayerWeaponConnector;

class GunWeapon : public Engine::Component, public WeaponCooldownBehaviour::IWeapon, public IPlayerWeapon {
public:
    // Speed of a shot when the aiming ray finds nothing.
    static constexpr float kUnaimedSpeed = 20.0f;

    // IPlayerWeapon
    void source(Engine::Object* value) override { _source.reset(value); }
    Engine::Object* source() const override { return _source.get(); }
    bool isCooldown() const override { return _weaponBeheaviour.isCooldown(); }
    float cooldownNormalized() const override;
    float cooldownDuration() const override { return _weaponData.clipCooldown; }
    void canFire(bool value) override { _canFire = value; }
    Engine::SceneObject* sceneObject() const override { return Component::sceneObject(); }
    void ApplyRanks(float damageScale, float rateScale) override;

    // WeaponCooldownBehaviour::IWeapon
    bool canFire() const override { return _canFire; }
    // Launches one projectile from the muzzle and sends the shot message, also when the template has
    // no Projectile (then nothing flies).
    void Shot() override;

    const WeaponData& weaponData() const { return _weaponData; }
    int damage() const { return _damage; }
    float forceMultiplier() const { return _forceMultiplier; }
    const Engine::TemplateRef& projectileTemplate() const { return _projectileTemplate; }
    void projectileTemplate(Engine::TemplateRef value) { _projectileTemplate = std::move(value); }

    void Reflect(Engine::Reflector& r) override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    Engine::TemplateRef _projectileTemplate;
    Engine::Ref<Engine::Transform> _point;
    int _damage = 10;
    std::string _shotSound = GameSounds::kShotGun;  // the mixer's sound name
    float _forceMultiplier = 0.5f;
    WeaponData _weaponData;
    WeaponCooldownBehaviour _weaponBeheaviour;
    Engine::Ref<PlayerWeaponConnector> _playerWeaponConnector;
    Engine::Ref<Engine::Object> _source;
    bool _canFire = false;
};

}  // namespace Client::PlayerWeapon
