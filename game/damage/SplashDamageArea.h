#pragma once
// The remote weapon's simplest effect: on its first frame it damages everything within a radius
// once, plays its effect and removes itself after its lifetime.
#include <string>

#include <vector>

#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "engine/fx/ParticleEffect.h"
#include "game/damage/IAreaDamage.h"
#include "game/damage/IDamageComponent.h"
#include "game/damage/ISourceDamageComponent.h"
#include "game/services/GameSounds.h"

namespace Engine {
class Collider;
}

namespace Client::Weapon {

class SplashDamageArea : public Engine::Component, public IDamageComponent, public ISourceDamageComponent,
                         public IAreaDamage {
public:
    int value() const override { return _damage; }
    void value(int damage) override { _damage = damage; }
    Engine::Object* source() const override { return _source.get(); }
    void source(Engine::Object* value) override { _source.reset(value); }
    float radius() const override { return _radius; }

    void Reflect(Engine::Reflector& r) override;

protected:
    // The first frame comes after the weapon has set damage and source.
    void OnFirstFrame() override;

private:
    Engine::Ref<Engine::ParticleEffect> _fx;
    Engine::LayerMask _layerMask;
    float _lifetime = 5;
    float _radius = 1;
    int _damage = 10;
    std::string _impactSound = GameSounds::kImpactRemote;  // the mixer's sound name
    Engine::Ref<Engine::Object> _source;
    std::vector<Engine::Collider*> _overlaps;
};

}  // namespace Client::Weapon
