#pragma once
// Sits beside the Enemy of a healer: while the healer lives, every `_period` seconds it heals each
// other living enemy within `_radius` by `_amount` (never above its maximum) and plays its pulse.
#include <vector>

#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/fx/ParticleEffect.h"

namespace Engine {
class Collider;
}

namespace Client::Game {

class Enemy;

class HealAura : public Engine::Component {
public:
    float radius() const { return _radius; }
    int amount() const { return _amount; }
    float period() const { return _period; }
    // Health given back in all, for the dump and the tests.
    int healed() const { return _healed; }

    // One pulse now; returns how many enemies it healed.
    int Pulse();

    void Reflect(Engine::Reflector& r) override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnUpdate() override;

private:
    float _radius = 6;
    int _amount = 10;
    float _period = 2;
    Engine::Ref<Engine::ParticleEffect> _pulseFx;
    Engine::Ref<Enemy> _enemy;
    float _untilPulse = 0;
    int _healed = 0;
    std::vector<Engine::Collider*> _overlaps;  // reused: no allocation per pulse
};

}  // namespace Client::Game
