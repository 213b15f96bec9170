/*
 * Drives an enemy through idling, walking to the castle door and attacking it. Tick decides when
 * to change state, and SetState performs the change on the model and the navigation agent.
 * Ordinary blows do not come from Tick: they land in OnAnimAttack, which is subscribed between
 * Enter and Exit.
 */
#include "game/battlefield/CastleAttackerAiBehaviour.h"

#include "engine/core/Transform.h"
#include "framework/IInjector.h"
#include "game/battlefield/Castle.h"
#include "game/battlefield/Enemy.h"
#include "game/battlefield/IEnemyModel.h"

namespace Client::EnemyBehaviours {

// Must run before Enter, which uses the model and the event without a check. The event is kept by
// address, so it has to outlive its use here.
void CastleAttackerAiBehaviour::Bind(IInjector& injector) {
    _castle.reset(injector.GetExternalLink<Game::Castle>());
    _navAgent.reset(injector.GetInternalLink<Engine::NavAgent>());
    _enemyModel = injector.GetInternalLink<Game::IEnemyModel>();
    _enemy.reset(injector.GetInternalLink<Game::Enemy>());
    _animAttackEvent = &injector.GetInternalEvent<Game::AnimAttackEvent>();
}

void CastleAttackerAiBehaviour::Enter() {
    // Starting from None means SetState has no earlier state to leave.
    _state = State::None;
    SetState(State::Idle);
    _animAttackEvent->Add(AttackEvent::Action::Make(this, &CastleAttackerAiBehaviour::OnAnimAttack), 100);
}

// An Action made anew equals the one added in Enter, so no handle is kept. The order must also be
// 100, as Del searches only that group.
void CastleAttackerAiBehaviour::Exit() {
    _animAttackEvent->Del(AttackEvent::Action::Make(this, &CastleAttackerAiBehaviour::OnAnimAttack), 100);
}

void CastleAttackerAiBehaviour::OnAnimAttack(Game::AnimAttackEvent&, Tamsel::CustomEvent::EventOptions&) {
    auto* castle = _castle.get();
    auto* enemy = _enemy.get();
    if (castle && enemy) castle->TakeDamage(enemy->damage());
}

// Without a castle there is nothing to walk to: such a level keeps its enemies idle.
bool CastleAttackerAiBehaviour::CastleDown() const {
    auto* castle = _castle.get();
    return !castle || castle->health().current() == 0;
}

// Leaves the old state first, then enters the new one; _state still holds the old value until the
// last line.
void CastleAttackerAiBehaviour::SetState(State state) {
    auto* agent = _navAgent.get();
    switch (_state) {
        case State::WalkToDoor: _enemyModel->isWalk(false); break;
        case State::AttackDoor: _enemyModel->isAttack(false); break;
        case State::None:
        case State::Idle: break;
    }
    switch (state) {
        case State::Idle:
            _enemyModel->isWalk(false);
            if (agent) agent->ResetPath();
            break;
        case State::WalkToDoor:
            // The door point is drawn once per walk, at the enemy's own height, and is not updated
            // on later ticks.
            if (agent && _castle) agent->destination(_castle->GetAttackPoint(_enemy->transform()->position()));
            _enemyModel->isWalk(true);
            break;
        case State::AttackDoor:
            if (_enemy->needDieNearCastle()) {
                // Kill() switches this behaviour off first, so the blow below is the only one.
                _enemy->Kill();
                if (_castle) _castle->TakeDamage(_enemy->damage());
            } else {
                _enemyModel->isAttack(true);
            }
            break;
        case State::None: break;
    }
    _state = state;
}

void CastleAttackerAiBehaviour::Tick() {
    switch (_state) {
        case State::Idle:
            if (!CastleDown()) SetState(State::WalkToDoor);
            break;
        case State::WalkToDoor: {
            auto* agent = _navAgent.get();
            // The comparison is strict: with an attack distance of 2, an enemy exactly 2 away
            // keeps walking. While a path is pending the distance is not read.
            if (agent && !agent->pathPending() && agent->remainingDistance() < _enemy->attackDistance()) {
                agent->ResetPath();
                SetState(State::AttackDoor);
                return;
            }
            if (CastleDown()) SetState(State::Idle);
            break;
        }
        // A fallen castle sends the enemy to Idle, where it stays until the castle has health
        // again.
        case State::AttackDoor:
            if (CastleDown()) SetState(State::Idle);
            break;
        case State::None: break;
    }
}

}  // namespace Client::EnemyBehaviours
