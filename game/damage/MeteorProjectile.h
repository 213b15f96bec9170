#pragma once
// A meteor that the remote weapon drops on its target point: the model falls in one second, then
// everything within the radius is damaged once and the impact effect plays.
#include <string>

#include <vector>

#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleEffect.h"
#include "game/damage/IAreaDamage.h"
#include "game/damage/IDamageComponent.h"
#include "game/damage/ISourceDamageComponent.h"
#include "game/services/GameSounds.h"

namespace Engine {
class Collider;
}

namespace Client::Weapon {

class MeteorProjectile : public Engine::Component, public IDamageComponent, public ISourceDamageComponent,
                         public IAreaDamage {
public:
    static constexpr float kFallDuration = 1.0f;
    // The object stays while the impact effect plays.
    static constexpr float kLingerAfterImpact = 2.0f;

    int value() const override { return _damage; }
    void value(int damage) override { _damage = damage; }
    Engine::Object* source() const override { return _source.get(); }
    void source(Engine::Object* value) override { _source.reset(value); }
    float radius() const override { return _radius; }

    // The impact; the delayed call after the fall runs it. Damage and source are read here, so the
    // weapon's values set after creation apply.
    void ApplyDamage();

    void Reflect(Engine::Reflector& r) override;

protected:
    void OnActivate() override;

private:
    Engine::Ref<Engine::Transform> _meteor;
    Engine::Ref<Engine::ParticleEffect> _impactFx;
    Engine::LayerMask _layerMask;
    float _radius = 1;
    int _damage = 10;
    std::string _impactSound = GameSounds::kImpactRemote;  // the mixer's sound name
    Engine::Ref<Engine::Object> _source;
    std::vector<Engine::Collider*> _overlaps;
};

}  // namespace Client::Weapon
