#pragma once
// The player weapon that sprays while the pointer is held: its effect plays and a damage ray is cast
// at a fixed period along a spray direction that lags behind the view. A spray held longer than its
// limit must cool down.
#include <string>

#include <array>

#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/fx/ParticleEffect.h"
#include "game/player/IPlayerWeapon.h"
#include "game/services/GameSounds.h"

namespace Client::PlayerWeapon {

class SprayWeapon : public Engine::Component, public IPlayerWeapon {
public:
    enum class State { None = 0, Idle = 1, Fire = 2, Cooldown = 3 };

    static constexpr float kRayDistance = 150.0f;

    // IPlayerWeapon
    void source(Engine::Object* value) override { _source.reset(value); }
    Engine::Object* source() const override { return _source.get(); }
    bool isCooldown() const override { return _state == State::Cooldown; }
    // Time in the current state over the cooldown, in every state; the widget shows it only while
    // cooling down.
    float cooldownNormalized() const override { return _cooldownDuration > 0 ? _stateTime / _cooldownDuration : 1.0f; }
    float cooldownDuration() const override { return _cooldownDuration; }
    void canFire(bool value) override { _canFire = value; }
    Engine::SceneObject* sceneObject() const override { return Component::sceneObject(); }
    void ApplyRanks(float damageScale, float rateScale) override;

    int damage() const { return _damage; }
    State state() const { return _state; }
    float shotPeriod() const { return _shotPeroid; }
    float fireDuration() const { return _fireDuration; }
    float stateTime() const { return _stateTime; }
    Engine::Quat currentDirection() const { return _currentDirection; }
    // One damage ray along the spray direction (bent by the aim assist); the first receiver it meets
    // takes the damage.
    void Shot();

    void Reflect(Engine::Reflector& r) override;

protected:
    void OnActivate() override;
    void OnUpdate() override;
    void OnDeactivate() override;

private:
    void SetState(State state);
    void FireEnter();
    void FireExit();
    bool WantsFire() const;
    // The stream's particles go where the rays go: along the lagging spray direction, bent onto the
    // enemy the aim assist picks.
    void AimStream();

    Engine::Ref<Engine::ParticleEffect> _fx;
    int _damage = 10;
    std::string _impactSound = GameSounds::kImpactSpray;  // the mixer's sound name
    std::string _shotSound = GameSounds::kShotSpray;  // the mixer's sound name
    float _cooldownDuration = 1;
    float _fireDuration = 3;
    float _shotPeroid = 0.3f;
    Engine::LayerMask _raycastMask;
    Engine::Ref<Engine::Object> _source;
    bool _canFire = false;
    State _state = State::None;
    float _stateTime = 0;
    float _alingSprayDirectionSpeed = 10;
    Engine::Quat _currentDirection;
    TimedCallId _shotCall = 0;
};

}  // namespace Client::PlayerWeapon

template <>
struct Engine::EnumNames<Client::PlayerWeapon::SprayWeapon::State> {
    static constexpr std::array<EnumEntry, 4> entries{{{"None", 0}, {"Idle", 1}, {"Fire", 2}, {"Cooldown", 3}}};
};
