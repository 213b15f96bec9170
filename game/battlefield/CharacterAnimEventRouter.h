#pragma once
// Sits beside an enemy's animator and turns the attack clip's hit moment into the enemy's internal
// AnimAttackEvent.
#include "engine/core/Component.h"
#include "framework/OrderableEvent.h"
#include "game/battlefield/AnimAttackEvent.h"

namespace Client::Game {

class CharacterAnimEventRouter : public Engine::Component {
public:
    // Called by the attack clip. Reaches nobody while the enemy's AI is switched off.
    void OnAnimAttack();

    void Reflect(Engine::Reflector& r) override;
    std::string ValidateContent() const override;

protected:
    void OnCreate() override;

private:
    Engine::Ref<Engine::SceneObject> _rootObject;
    Tamsel::CustomEvent::OrderableEvent<AnimAttackEvent>* _animAttackEvent = nullptr;
};

}  // namespace Client::Game
