/*
 * Runs a boss through two phases and keeps a shared list of the bosses now fighting. Each update
 * either waits for health to fall to the threshold or, in the second phase, counts down to the
 * next summon. Activation lists the boss and deactivation or destruction takes it off; the list
 * holds plain pointers, so a destroyed boss must not stay in it.
 */
#include "game/battlefield/BossEnemy.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Content.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavAgent.h"
#include "game/battlefield/Enemy.h"

namespace Client::Game {

using Engine::Field;

namespace {
std::vector<BossEnemy*>& List() {
    static std::vector<BossEnemy*> list;
    return list;
}
}  // namespace

const std::vector<BossEnemy*>& BossEnemy::Living() {
    // Dead bosses leave the list as soon as their death starts (their body stays a few seconds).
    auto& list = List();
    // Prunes the shared list itself, not a copy, so a reference returned earlier changes with it.
    // A boss dropped here comes back only through OnActivate.
    std::erase_if(list, [](BossEnemy* b) { return !b->_enemy.get() || b->_enemy->state() != Enemy::State::Default; });
    return list;
}

BossEnemy* BossEnemy::First() {
    const auto& living = Living();
    return living.empty() ? nullptr : living.front();
}

void BossEnemy::Reflect(Engine::Reflector& r) {
    Field(r, "_title", _title);
    Field(r, "_phaseTwoAt", _phaseTwoAt, [](float v) { return v >= 0 && v <= 1; }, "a fraction from 0 to 1");
    Field(r, "_phaseTwoSpeed", _phaseTwoSpeed, [](float v) { return v > 0; }, "a multiplier above 0");
    Field(r, "_summonTemplate", _summonTemplate);
    Field(r, "_summonCount", _summonCount, [](int v) { return v >= 0 && v <= 50; }, "a count from 0 to 50");
    Field(r, "_summonInterval", _summonInterval, [](float v) { return v > 0; }, "an interval above 0 seconds");
    Field(r, "_rageFx", _rageFx);
}

Enemy* BossEnemy::enemy() const { return _enemy.get(); }

void BossEnemy::OnCreate() { _enemy.reset(sceneObject()->GetComponent<Enemy>()); }

void BossEnemy::OnActivate() {
    // Removing first keeps the boss from being listed twice; one activated again goes to the end.
    Unlist();
    List().push_back(this);
}

void BossEnemy::OnDeactivate() { Unlist(); }
void BossEnemy::OnDestroyed() { Unlist(); }
void BossEnemy::Unlist() { std::erase(List(), this); }

float BossEnemy::healthFraction() const {
    auto* enemy = _enemy.get();
    if (!enemy || enemy->health().max() <= 0) return 0;
    return std::clamp(enemy->health().normalized(), 0.0f, 1.0f);
}

void BossEnemy::OnUpdate() {
    auto* enemy = _enemy.get();
    if (!enemy || enemy->state() != Enemy::State::Default) return;
    if (!_phaseTwo) {
        if (healthFraction() <= _phaseTwoAt) EnterPhaseTwo();
        return;
    }
    _untilSummon -= Engine::Time::deltaTime();
    if (_untilSummon <= 0) {
        // Adding instead of assigning carries the overshoot over: at -0.1 with an interval of 12
        // the next wait is 11.9 seconds, so the waves do not drift.
        _untilSummon += _summonInterval;
        Summon();
    }
}

void BossEnemy::EnterPhaseTwo() {
    // Nothing sets this back, so the speed is multiplied once even if the boss heals above the
    // threshold again.
    _phaseTwo = true;
    if (auto* agent = sceneObject()->GetComponent<Engine::NavAgent>()) agent->speed(agent->speed() * _phaseTwoSpeed);
    if (auto* fx = _rageFx.get()) fx->Play();
    _untilSummon = _summonInterval;
    Summon();
}

void BossEnemy::Summon() {
    if (!_summonTemplate) return;
    const Engine::Vec3 at = transform()->position();
    const Engine::Quat rotation = transform()->rotation();
    for (int i = 0; i < _summonCount; ++i) {
        // In a ring around the boss, so the minions do not start inside it.
        const float angle = 6.2831853f * (static_cast<float>(i) + 0.5f) / static_cast<float>(std::max(1, _summonCount));
        // With 4 minions the angles are 45, 135, 225 and 315 degrees, so the first stands about
        // 1.56 off in both x and z.
        const Engine::Vec3 p{at.x + 2.2f * std::cos(angle), at.y, at.z + 2.2f * std::sin(angle)};
        Engine::SceneObject* copy = Engine::Instantiate(_summonTemplate, p, rotation);
        if (auto* minion = copy ? copy->GetComponent<Enemy>() : nullptr) minion->templatePath(_summonTemplate.path());
        ++_summoned;
    }
}

}  // namespace Client::Game
