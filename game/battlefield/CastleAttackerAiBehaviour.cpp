/*
 * Moves an enemy to the castle door and has it strike there, as a state machine of Idle,
 * WalkToDoor and AttackDoor. Tick decides when to change state and SetState does the leaving and
 * entering work. Apart from enemies that die at the door, the damage does not come from Tick: the
 * attack animation raises AnimAttackEvent, and OnAnimAttack lands the blow. Bind has to run before
 * Enter, which subscribes to that event, and Exit unsubscribes.
 */
#include "game/battlefield/CastleAttackerAiBehaviour.h"

#include "engine/core/Transform.h"
#include "framework/IInjector.h"
#include "framework/LinkNeeds.h"
#include "game/battlefield/Castle.h"
#include "game/battlefield/Enemy.h"
#include "game/battlefield/IEnemyModel.h"

namespace Client::EnemyBehaviours {

// The castle is left out because the behaviour copes without one by staying idle. The other links
// looked up in Bind are listed here, and the two should be kept in step.
void CastleAttackerAiBehaviour::StateNeeds(LinkNeeds& needs) const {
    needs.Internal<Engine::NavAgent>("a NavAgent on the enemy, named by its _navAgent, for the CastleAttackerAiBehaviour to walk with");
    needs.Internal<Game::IEnemyModel>(
        "an enemy model component (DefaultEnemyModel or CrownEnemyModel) on a child of the enemy, for the "
        "CastleAttackerAiBehaviour to animate");
    needs.Internal<Game::Enemy>("an Enemy owning the CastleAttackerAiBehaviour");
}

// The owner binds only when StateNeeds is met; the lookups that cannot fail come first all the same.
void CastleAttackerAiBehaviour::Bind(IInjector& injector) {
    _animAttackEvent = &injector.GetInternalEvent<Game::AnimAttackEvent>();
    _castle.reset(injector.GetExternalLink<Game::Castle>());
    _enemy.reset(injector.GetInternalLink<Game::Enemy>());
    _navAgent.reset(injector.GetInternalLink<Engine::NavAgent>());
    _enemyModel = injector.GetInternalLink<Game::IEnemyModel>();
}

void CastleAttackerAiBehaviour::Enter() {
    // Starting from None skips the leaving step of whatever state an earlier run ended in.
    _state = State::None;
    SetState(State::Idle);
    if (_animAttackEvent) _animAttackEvent->Add(AttackEvent::Action::Make(this, &CastleAttackerAiBehaviour::OnAnimAttack), 100);
}

void CastleAttackerAiBehaviour::Exit() {
    // Del gets the same method and the same 100 as Add in Enter; change them together or the
    // handler could stay subscribed.
    if (_animAttackEvent) _animAttackEvent->Del(AttackEvent::Action::Make(this, &CastleAttackerAiBehaviour::OnAnimAttack), 100);
}

void CastleAttackerAiBehaviour::OnAnimAttack(Game::AnimAttackEvent&, Tamsel::CustomEvent::EventOptions&) {
    auto* castle = _castle.get();
    auto* enemy = _enemy.get();
    // A frozen or stunned enemy holds its swing.
    if (auto* status = enemy ? enemy->statusEffects() : nullptr; status && status->holdsStill()) return;
    if (castle && enemy) castle->TakeDamage(enemy->damage(), enemy);
}

// Without a castle there is nothing to walk to: such a level keeps its enemies idle.
bool CastleAttackerAiBehaviour::CastleDown() const {
    auto* castle = _castle.get();
    return !castle || castle->health().current() == 0;
}

void CastleAttackerAiBehaviour::SetState(State state) {
    auto* agent = _navAgent.get();
    auto* enemy = _enemy.get();
    // Null only for a copy its owner refused to bind; such a behaviour still switches safely.
    Game::IEnemyModel* model = _enemyModel;
    switch (_state) {
        case State::WalkToDoor: if (model) model->isWalk(false); break;
        case State::AttackDoor: if (model) model->isAttack(false); break;
        case State::None:
        case State::Idle: break;
    }
    switch (state) {
        case State::Idle:
            if (model) model->isWalk(false);
            if (agent) agent->ResetPath();
            break;
        case State::WalkToDoor:
            // Every entry picks a fresh random point across the door, so an enemy pushed away may
            // return to another spot.
            if (agent && enemy && _castle) agent->destination(_castle->GetAttackPoint(enemy->transform()->position()));
            if (model) model->isWalk(true);
            break;
        case State::AttackDoor:
            if (enemy && enemy->needDieNearCastle()) {
                // Kill() switches this behaviour off first, so the blow below is the only one.
                enemy->Kill();
                if (_castle) _castle->TakeDamage(enemy->damage(), enemy);
            } else if (model) {
                model->isAttack(true);
            }
            // The reference point for Tick, which sends the enemy walking again once it is more
            // than kPushedAway from here.
            if (enemy) _attackPosition = enemy->transform()->position();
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
            auto* enemy = _enemy.get();
            // While a path is pending its distance is not consulted, so the attack cannot start on
            // a route still being worked out.
            if (agent && enemy && !agent->pathPending() && agent->remainingDistance() < enemy->attackDistance()) {
                agent->ResetPath();
                SetState(State::AttackDoor);
                // Returns so that a castle felled on entry, by an enemy that dies at the door,
                // does not switch the state once more in this Tick.
                return;
            }
            if (CastleDown()) SetState(State::Idle);
            break;
        }
        case State::AttackDoor:
            // The fallen castle is tested first, so a pushed enemy does not walk back to a door
            // that is down.
            if (CastleDown()) SetState(State::Idle);
            else if (auto* enemy = _enemy.get();
                     enemy && Engine::Distance(enemy->transform()->position(), _attackPosition) > kPushedAway)
                SetState(State::WalkToDoor);
            break;
        case State::None: break;
    }
}

}  // namespace Client::EnemyBehaviours
