#pragma once
// A tree on the battlefield that weapons can break: at zero health a physics model of loose pieces
// replaces it and scatters, and a few physics coins are thrown up.
#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "game/battlefield/Health.h"
#include "game/damage/IProjectileCollisionHandler.h"

namespace Client::Environment {

class Tree : public Engine::Component, public Weapon::IProjectileCollisionHandler {
public:
    // The pieces fly out from this height above the tree's foot, and the coins start here.
    static constexpr float kPiecesCentreHeight = 1.3f;
    static constexpr float kCoinsHeight = 1.6f;
    static constexpr float kPhysicModelLifetime = 4.0f;

    // The source is ignored. Breaks once: further hits in the frame it breaks (its object goes only
    // at the frame's end) change nothing.
    void TakeDamage(int damage, Engine::Object* source) override;

    const Game::Health& health() const { return _health; }
    int physicCoinsCount() const { return _physicCoinsCount; }
    bool broken() const { return _broken; }

    void Reflect(Engine::Reflector& r) override;
    std::string ValidateContent() const override;

private:
    void CreatePhysicModel();
    void CreateCoins();

    Game::Health _health;
    Engine::TemplateRef _physicModel;
    Engine::TemplateRef _physicCoinTemplate;
    int _physicCoinsCount = 3;
    bool _broken = false;
};

}  // namespace Client::Environment
