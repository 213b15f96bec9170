#pragma once
// An enemy's damage-source filter: once a source is registered, only registered sources hurt it.
#include <memory>
#include <vector>

#include "framework/Behaviour.h"

namespace Client::Game {
class Enemy;
}

namespace Client::EnemyBehaviours {

class BlockDamageSourceAbility : public Tamsel::Behaviour {
public:
    void Bind(IInjector& injector) override;
    // Also shows the source's icon above the enemy; `source` is a SkillModel. Twice is two icons.
    void AddSource(Engine::Object* source);
    // By identity; a missing source is dropped as soon as anything is registered.
    bool NeedIgnoreDamage(const Engine::Object* source) const;
    const std::vector<Engine::Object*>& list() const;

private:
    // Made with the first source: most enemies are hurt by everything and never register one.
    std::unique_ptr<std::vector<Engine::Object*>> _list;
    Engine::Ref<Game::Enemy> _enemy;
};

}  // namespace Client::EnemyBehaviours
