#pragma once
// An enemy's AI: walks the navigation mesh to a random point at the castle door, attacks there and
// deals its damage on each hit moment of the attack animation; stands idle while the castle is down.
#include <array>

#include "engine/content/Reflector.h"
#include "engine/navigation/NavAgent.h"
#include "framework/Behaviour.h"
#include "framework/EventOptions.h"
#include "framework/OrderableEvent.h"
#include "game/battlefield/AnimAttackEvent.h"

namespace Client::Game {
class Castle;
class Enemy;
class IEnemyModel;
}  // namespace Client::Game

namespace Client::EnemyBehaviours {

class CastleAttackerAiBehaviour : public Tamsel::Behaviour {
public:
    enum class State { None = 0, Idle = 1, WalkToDoor = 2, AttackDoor = 3 };

    State state() const { return _state; }
    void Bind(IInjector& injector) override;
    void StateNeeds(LinkNeeds& needs) const override;
    // Deals the enemy's damage whatever the state; reached only while switched on.
    void OnAnimAttack(Game::AnimAttackEvent& data, Tamsel::CustomEvent::EventOptions& options);

protected:
    void Enter() override;
    // Freezes the state where it is.
    void Exit() override;
    void Tick() override;

private:
    using AttackEvent = Tamsel::CustomEvent::OrderableEvent<Game::AnimAttackEvent>;
    // Exit of the old state runs before entry of the new one.
    void SetState(State state);
    bool CastleDown() const;

    State _state = State::None;  // first: it fits beside the base's flag
    // Pushed farther than this from where it began to attack, it walks back to the door.
    static constexpr float kPushedAway = 0.5f;
    Engine::Vec3 _attackPosition;
    Engine::Ref<Game::Castle> _castle;
    Engine::Ref<Engine::NavAgent> _navAgent;
    Game::IEnemyModel* _enemyModel = nullptr;  // a component of the same enemy, gone with it
    Engine::Ref<Game::Enemy> _enemy;  // its transform is where the walk starts
    AttackEvent* _animAttackEvent = nullptr;
};

}  // namespace Client::EnemyBehaviours

template <>
struct Engine::EnumNames<Client::EnemyBehaviours::CastleAttackerAiBehaviour::State> {
    static constexpr std::array<EnumEntry, 4> entries{{{"None", 0}, {"Idle", 1}, {"WalkToDoor", 2}, {"AttackDoor", 3}}};
};
