#pragma once
// The AI of an enemy that flies: it leaves the road, climbing to its cruise height and weaving as it
// flies straight over the field to the castle wall, hovers there lower, within reach of ground blasts,
// and strikes on each hit moment of its attack animation. It needs no navigation agent.
#include <array>

#include "engine/content/Reflector.h"
#include "engine/core/Math.h"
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

class FlyerAiBehaviour : public Tamsel::Behaviour {
public:
    enum class State { None = 0, Idle = 1, FlyToWall = 2, AttackWall = 3 };

    State state() const { return _state; }
    void Bind(IInjector& injector) override;
    void StateNeeds(LinkNeeds& needs) const override;
    void OnAnimAttack(Game::AnimAttackEvent& data, Tamsel::CustomEvent::EventOptions& options);

    void Reflect(Engine::Reflector& r) override;

protected:
    void Enter() override;
    void Exit() override;
    void Tick() override;

private:
    using AttackEvent = Tamsel::CustomEvent::OrderableEvent<Game::AnimAttackEvent>;
    void SetState(State state);
    bool CastleDown() const;

    float _speed = 4;           // metres per second over the ground
    float _cruiseHeight = 2;    // low enough that a meteor's blast below still reaches the body
    float _hoverHeight = 1.2f;  // at the wall
    float _weave = 2.5f;        // sideways sway, metres
    State _state = State::None;
    Engine::Vec3 _target;       // the point of the wall it flies to, at ground level
    float _flown = 0;           // seconds in flight, for the weave
    Engine::Ref<Game::Castle> _castle;
    Engine::Ref<Game::Enemy> _enemy;
    Game::IEnemyModel* _enemyModel = nullptr;  // a component of the same enemy, gone with it
    AttackEvent* _animAttackEvent = nullptr;
};

}  // namespace Client::EnemyBehaviours

template <>
struct Engine::EnumNames<Client::EnemyBehaviours::FlyerAiBehaviour::State> {
    static constexpr std::array<EnumEntry, 4> entries{{{"None", 0}, {"Idle", 1}, {"FlyToWall", 2}, {"AttackWall", 3}}};
};
