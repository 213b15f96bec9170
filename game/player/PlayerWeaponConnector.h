#pragma once
// The point of the player's view rig under which the weapons live: the aiming line (its forward
// direction), the weapons' shared ray casts and the shot message to the hand.
#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "engine/physics/RaycastHit.h"
#include "framework/OrderableEvent.h"
#include "game/player/WeaponShotEvent.h"

class SharedObject;

namespace Client::PlayerWeapon {

class PlayerWeaponConnector : public Engine::Component {
public:
    static constexpr float kProjectilePointDistance = 200.0f;

    // Along the connector's forward direction, against the aiming mask.
    bool RaycastForProjectilePoint(Engine::RaycastHit& hit) const;
    // Where a bullet is sent: the enemy the aim assist picks near the aiming line, else the point the
    // aiming ray meets; false when it meets nothing.
    bool ProjectileTarget(Engine::Vec3& point) const;
    bool EnemyRaycast(Engine::Vec3 position, Engine::Vec3 direction, Engine::RaycastHit& hit, float maxDistance) const;
    bool GroundRaycast(Engine::Vec3 position, Engine::Vec3 direction, Engine::RaycastHit& hit, float maxDistance) const;
    // Dropped silently when nobody listens (the hand is switched off).
    void SendShotMessage();

    void Reflect(Engine::Reflector& r) override;
    std::string ValidateContent() const override;

protected:
    void OnCreate() override;

private:
    Engine::LayerMask _projectilePointMask;
    Engine::Ref<SharedObject> _rootSharedObject;
    Tamsel::CustomEvent::OrderableEvent<WeaponShotEvent>* _shotEvent = nullptr;
    Engine::LayerMask _enemyMask;
    Engine::LayerMask _groundMask;
};

}  // namespace Client::PlayerWeapon
