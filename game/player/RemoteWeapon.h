#pragma once
// The player weapon that launches nothing from the player: it finds a point along the aiming line
// (the ground below an aimed enemy, else what the fallback ray meets) and creates its effect object
// there (a meteor, a splash or a wave), then cools down.
#include <string>

#include <array>

#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "engine/ui/Camera.h"
#include "game/player/IPlayerWeapon.h"
#include "game/services/GameSounds.h"

namespace Client::PlayerWeapon {

class PlayerWeaponConnector;

class RemoteWeapon : public Engine::Component, public IPlayerWeapon {
public:
    enum class RotateSetMethod { Identity = 0, CameraAngle = 1, DirectionFromCamera = 2 };
    enum class FireTrigger { MouseUp = 0, MousePress = 1 };

    static constexpr float kAimDistance = 150.0f;
    // How far below an aimed enemy the ground may lie.
    static constexpr float kGroundDistance = 50.0f;
    // How far below the aimed enemy's own surface the ray down to the ground starts again.
    static constexpr float kPassThroughStep = 0.05f;

    // IPlayerWeapon
    void source(Engine::Object* value) override { _source.reset(value); }
    Engine::Object* source() const override { return _source.get(); }
    bool isCooldown() const override { return _isCooldown; }
    float cooldownNormalized() const override { return _cooldownNormalized; }
    float cooldownDuration() const override { return _cooldownDuration; }
    void canFire(bool value) override { _canFire = value; }
    Engine::SceneObject* sceneObject() const override { return Component::sceneObject(); }
    void ApplyRanks(float damageScale, float rateScale) override;

    int damage() const { return _damage; }
    const Engine::TemplateRef& projectile() const { return _projectile; }
    FireTrigger fireTrigger() const { return _fireTrigger; }

    // The point the effect goes to; false when the aiming line meets nothing.
    bool FindTargetPoint(Engine::Vec3& point) const;
    // Where a release of the held pointer would put the effect now; false unless the weapon fires
    // on release, may fire, is not cooling down, the pointer is held and the aim meets something.
    bool LandingPreview(Engine::Vec3& point) const;
    // The damage radius of the effect, read from the effect's template once; 0 for an effect that
    // damages no circle (a wave).
    float effectRadius() const { return _effectRadius; }
    // Creates the effect on the target point with damage and source, and sends the shot message;
    // does nothing without a target point.
    void Shot();

    void Reflect(Engine::Reflector& r) override;

protected:
    void OnCreate() override;
    void OnActivate() override;

private:
    Engine::Routine Work();
    bool FireTriggerTest() const;
    Engine::Quat EffectRotation(Engine::Vec3 target) const;
    float ReadEffectRadius() const;

    Engine::TemplateRef _projectile;
    int _damage = 10;
    std::string _shotSound = GameSounds::kShotRemote;  // the mixer's sound name
    float _cooldownDuration = 1;
    Engine::LayerMask _rayMask;
    RotateSetMethod _rotateSetMethod = RotateSetMethod::Identity;
    FireTrigger _fireTrigger = FireTrigger::MouseUp;
    Engine::Ref<Engine::Object> _source;
    bool _isCooldown = false;
    float _cooldownNormalized = 0;
    bool _canFire = false;
    float _effectRadius = 0;
    Engine::Ref<Engine::Camera> _camera;
    Engine::Ref<PlayerWeaponConnector> _playerWeaponConnector;
};

}  // namespace Client::PlayerWeapon

template <>
struct Engine::EnumNames<Client::PlayerWeapon::RemoteWeapon::RotateSetMethod> {
    static constexpr std::array<EnumEntry, 3> entries{{{"Identity", 0}, {"CameraAngle", 1}, {"DirectionFromCamera", 2}}};
};

template <>
struct Engine::EnumNames<Client::PlayerWeapon::RemoteWeapon::FireTrigger> {
    static constexpr std::array<EnumEntry, 2> entries{{{"MouseUp", 0}, {"MousePress", 1}}};
};
