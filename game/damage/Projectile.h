#pragma once
// A ballistic shot: flies under gravity, checks the path flown since its last check for hits, hands
// its damage to what it hits, plays an impact effect and removes itself.
#include <array>
#include <string>

#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/damage/ISourceDamageComponent.h"
#include "game/services/GameSounds.h"

namespace Engine {
class Collider;
}

namespace Client::Game {
class FxService;
}

namespace Client::Weapon {

class Projectile : public Engine::Component, public ISourceDamageComponent {
public:
    enum class RaycastMethod { Linecast = 0, CapsuleOverlap = 1 };

    // Hit checks run no more often than this, each over the whole segment since the last one.
    static constexpr float kCollisionPeriod = 0.1f;
    static constexpr float kCapsuleRadius = 0.5f;
    // Beyond this distance from the origin a shot is lost for good.
    static constexpr float kMaxDistanceFromOrigin = 4000.0f;

    int damage() const { return _damage; }
    void damage(int value) { _damage = value; }
    Engine::Object* source() const override { return _source.get(); }
    void source(Engine::Object* value) override { _source.reset(value); }
    Engine::Vec3 velocity() const { return _velocity; }
    void velocity(Engine::Vec3 value) { _velocity = value; }
    // A launch that lands on `point` after distance * 0.05 * speedMultiplier seconds.
    void SetVelocityToPoint(Engine::Vec3 point, float speedMultiplier);
    void Destroy();

    void Reflect(Engine::Reflector& r) override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnUpdate() override;

private:
    void Move(float dt);
    void CheckCollision(float dt);
    void DetectHits();
    void PlayImpact(Engine::Vec3 position);
    void ReportHit();

    Engine::Vec3 _gravity{0, -9.81f, 0};
    Engine::LayerMask _layerMask;
    bool _needRotationUpdate = false;
    std::string _impactFxName;
    float _lifetime = 10;
    bool _needDestroyOnCollision = true;
    RaycastMethod _raycastMethod = RaycastMethod::Linecast;
    int _damage = 10;
    std::string _impactSound = GameSounds::kImpactGun;  // the mixer's sound name
    Engine::Ref<Engine::Object> _source;
    Engine::Ref<Client::Game::FxService> _fxService;
    Engine::Vec3 _velocity;
    Engine::Vec3 _position;
    float _collisionTime = 0;
    bool _hitReported = false;
    Engine::Vec3 _collisionLastPoint;
    std::array<Engine::Collider*, 32> _overlaps{};  // reused by every capsule check
};

}  // namespace Client::Weapon

template <>
struct Engine::EnumNames<Client::Weapon::Projectile::RaycastMethod> {
    static constexpr std::array<EnumEntry, 2> entries{{{"Linecast", 0}, {"CapsuleOverlap", 1}}};
};
