#pragma once
// A travelling effect of the remote weapon: from its start point a box sweeps forward in fixed steps
// at a fixed interval, damaging every receiver it touches at most once per wave. An effect behaviour
// hears when the wave starts and when it touches something new.
#include <string>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/damage/IDamageComponent.h"
#include "game/damage/ISourceDamageComponent.h"
#include "game/services/GameSounds.h"

class IInjector;

namespace Engine {
class Collider;
}

namespace Client::Weapon {

class WaveDamageArea : public Engine::Component, public IDamageComponent, public ISourceDamageComponent {
public:
    // Effect hooks of a wave; the base does nothing. A template holds one of it or of a subclass.
    class FxBehaviour : public Engine::Object {
    public:
        // Once, when the wave is created.
        virtual void Bind(IInjector& /*injector*/) {}
        virtual void OnPlay() {}
        // With each newly touched collider, after its damage.
        virtual void OnContact(Engine::Collider* /*collider*/) {}
        virtual void Reflect(Engine::Reflector&) {}
    };

    static constexpr float kStepLength = 1.5f;
    static constexpr float kBoxWidth = 2.0f;
    static constexpr float kBoxHeight = 1.75f;
    // One buffer of this size serves every step; a fuller step leaves the rest to later steps.
    static constexpr int kMaxResults = 16;

    int value() const override { return _damage; }
    void value(int damage) override { _damage = damage; }
    void damage(int value) { _damage = value; }
    Engine::Object* source() const override { return _source.get(); }
    void source(Engine::Object* value) override { _source.reset(value); }
    FxBehaviour* fxBehaviour() const { return _fxBehaviour.get(); }

    // Places the wave at `position` looking at `targetPosition`, then starts it; `targetObject` is unused.
    void Play(Engine::Vec3 position, Engine::Vec3 targetPosition, Engine::SceneObject* targetObject);

    void Reflect(Engine::Reflector& r) override;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    void StartWave();
    Engine::Routine CollisionWork(Engine::Vec3 start, Engine::Vec3 direction, float length, Engine::Vec2 size,
                                  Engine::LayerMask mask, float stepTime);

    std::unique_ptr<FxBehaviour> _fxBehaviour;
    int _damage = 1;
    std::string _impactSound = GameSounds::kImpactRemote;  // the mixer's sound name
    Engine::LayerMask _blowMask;
    float _blowLength = 5;
    float _blowOffset = 0;
    float _lifetime = 8;
    float _collisionStepDuration = 0.1f;
    bool _playInStart = false;
    std::vector<std::uint64_t> _ignoreDamagedObjects;
    Engine::Ref<Engine::Object> _source;
    std::array<Engine::Collider*, kMaxResults> _results{};
};

}  // namespace Client::Weapon
