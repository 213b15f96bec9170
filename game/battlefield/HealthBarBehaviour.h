#pragma once
// Keeps an enemy's world-space health bar in step with its Health while the enemy is alive.
#include "engine/core/Object.h"
#include "framework/Behaviour.h"
#include "game/battlefield/HealthBar_InstanceCanvas.h"

namespace Client::Game {
class Health;
}

namespace Client::EnemyBehaviours {

class HealthBarBehaviour : public Tamsel::Behaviour {
public:
    void Bind(IInjector& injector) override;
    void Reflect(Engine::Reflector& r) override;

protected:
    void Enter() override;
    void Exit() override;
    // Redraws only when the health changed; hides the bar at 0.
    void Tick() override;

private:
    void ShowBar(bool value);

    int _cached = -1;  // first: it fits beside the base's flag
    Engine::Ref<Game::HealthBar_InstanceCanvas> _healthBar;
    Game::Health* _health = nullptr;  // the owning enemy's own record
};

}  // namespace Client::EnemyBehaviours
