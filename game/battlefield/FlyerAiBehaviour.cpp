/*
 * Drives a flying enemy through three working states: idling while there is no standing castle,
 * flying to a point of the wall, and attacking from a hover. Bind collects the links, Enter starts
 * from Idle and subscribes to the attack event, and Exit unsubscribes. Tick picks the state
 * changes and writes the enemy's transform directly, while SetState keeps the model's animation
 * flags in step. The damage comes from the attack event's handler, not from Tick.
 */
#include "game/battlefield/FlyerAiBehaviour.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "framework/IInjector.h"
#include "framework/LinkNeeds.h"
#include "game/battlefield/Castle.h"
#include "game/battlefield/Enemy.h"
#include "game/battlefield/IEnemyModel.h"

namespace Client::EnemyBehaviours {

using Engine::Field;
using Engine::Vec3;

void FlyerAiBehaviour::Reflect(Engine::Reflector& r) {
    auto positive = [](float v) { return v > 0; };
    auto notNegative = [](float v) { return v >= 0; };
    Field(r, "_speed", _speed, positive, "a speed above 0");
    Field(r, "_cruiseHeight", _cruiseHeight, notNegative, "a height of 0 or more");
    Field(r, "_hoverHeight", _hoverHeight, notNegative, "a height of 0 or more");
    Field(r, "_weave", _weave, notNegative, "a sway of 0 or more");
}

// The castle is not stated as a need, because a flyer without one simply stays idle.
void FlyerAiBehaviour::StateNeeds(LinkNeeds& needs) const {
    needs.Internal<Game::IEnemyModel>("an enemy model component on a child of the enemy, for the FlyerAiBehaviour to animate");
    needs.Internal<Game::Enemy>("an Enemy owning the FlyerAiBehaviour");
}

void FlyerAiBehaviour::Bind(IInjector& injector) {
    _animAttackEvent = &injector.GetInternalEvent<Game::AnimAttackEvent>();
    _castle.reset(injector.GetExternalLink<Game::Castle>());
    _enemy.reset(injector.GetInternalLink<Game::Enemy>());
    _enemyModel = injector.GetInternalLink<Game::IEnemyModel>();
}

void FlyerAiBehaviour::Enter() {
    _state = State::None;
    SetState(State::Idle);
    if (_animAttackEvent) _animAttackEvent->Add(AttackEvent::Action::Make(this, &FlyerAiBehaviour::OnAnimAttack), 100);
}

void FlyerAiBehaviour::Exit() {
    if (_animAttackEvent) _animAttackEvent->Del(AttackEvent::Action::Make(this, &FlyerAiBehaviour::OnAnimAttack), 100);
}

void FlyerAiBehaviour::OnAnimAttack(Game::AnimAttackEvent&, Tamsel::CustomEvent::EventOptions&) {
    auto* castle = _castle.get();
    auto* enemy = _enemy.get();
    if (castle && enemy) castle->TakeDamage(enemy->damage());
}

// A missing castle counts as fallen, which keeps the flyer from setting off without a target.
bool FlyerAiBehaviour::CastleDown() const {
    auto* castle = _castle.get();
    return !castle || castle->health().current() == 0;
}

void FlyerAiBehaviour::SetState(State state) {
    Game::IEnemyModel* model = _enemyModel;
    // This tests the state being left, so _state may be overwritten only at the end of the method.
    if (_state == State::AttackWall && model) model->isAttack(false);
    switch (state) {
        case State::FlyToWall:
            if (auto* enemy = _enemy.get(); enemy && _castle) {
                const Vec3 from = enemy->transform()->position();
                // The aim is taken from the ground below the body, so its height has no say, and
                // it stays fixed for the whole flight.
                _target = _castle->GetAttackPoint({from.x, 0, from.z});
            }
            if (model) model->isWalk(true);  // the wings beat all the time, hovering too
            break;
        case State::AttackWall:
            if (model) model->isAttack(true);
            break;
        case State::Idle:
        case State::None: break;
    }
    _state = state;
}

void FlyerAiBehaviour::Tick() {
    auto* enemy = _enemy.get();
    if (!enemy) return;
    Engine::Transform* t = enemy->transform();
    const float dt = Engine::Time::deltaTime();
    switch (_state) {
        case State::Idle:
            if (!CastleDown()) SetState(State::FlyToWall);
            break;
        case State::FlyToWall: {
            if (CastleDown()) {
                SetState(State::Idle);
                return;
            }
            _flown += dt;
            Vec3 p = t->position();
            Vec3 flat{_target.x - p.x, 0, _target.z - p.z};
            const float distance = flat.magnitude();
            // The distance is measured over the ground only. With an attack distance above 0, this
            // return also keeps the division below from meeting a distance of 0.
            if (distance < enemy->attackDistance()) {
                SetState(State::AttackWall);
                return;
            }
            const Vec3 dir = flat * (1.0f / distance);
            const Vec3 side{dir.z, 0, -dir.x};
            // The sway fades out over the last metres, so it arrives where it aimed.
            const float sway = _weave * std::sin(_flown * 1.7f) * std::min(1.0f, distance / 12.0f);
            // The position already contains the earlier sway, so only the change since the last
            // tick is added; adding the full sway each time would pile up. Both values use the
            // same fade, which at 6 m is 0.5, so a weave of 2.5 swings by 1.25 m.
            const float swayBefore = _weave * std::sin((_flown - dt) * 1.7f) * std::min(1.0f, distance / 12.0f);
            Vec3 next = p + dir * std::min(_speed * dt, distance) + side * (sway - swayBefore);
            // Climbs to cruise height soon after leaving the spawn point, sinks to hover near the wall.
            const float height = distance < 10 ? _hoverHeight + (_cruiseHeight - _hoverHeight) * distance / 10 : _cruiseHeight;
            // Each tick closes part of the height gap, a tenth of it at a dt of 0.05, and the cap
            // of 1 stops a long frame from overshooting. With the default heights, the height
            // aimed for 5 m from the target is 1.6 m.
            next.y = p.y + (height - p.y) * std::min(1.0f, 2.0f * dt);
            t->position(next);
            // The body faces its line of flight and does not turn with the sway.
            t->rotation(Engine::Quat::LookRotation(dir));
            break;
        }
        case State::AttackWall: {
            if (CastleDown()) {
                SetState(State::Idle);
                return;
            }
            Vec3 p = t->position();
            // The flight ends before the descent does: at 2 m the default heights still ask for
            // 1.36 m, so the rest is sunk here.
            p.y += (_hoverHeight - p.y) * std::min(1.0f, 2.0f * dt);
            t->position(p);
            break;
        }
        case State::None: break;
    }
}

}  // namespace Client::EnemyBehaviours
