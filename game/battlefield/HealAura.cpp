/*
 * Runs a countdown while the enemy on the same object is in its Default state, and at its end
 * heals the other enemies that a physics sphere query finds. Activation starts a full period, and
 * a direct call to Pulse leaves the countdown as it is.
 */
#include "game/battlefield/HealAura.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/battlefield/Enemy.h"

namespace Client::Game {

using Engine::Field;

void HealAura::Reflect(Engine::Reflector& r) {
    Field(r, "_radius", _radius, [](float v) { return v >= 0; }, "a radius of 0 or more");
    Field(r, "_amount", _amount, [](int v) { return v >= 0; }, "an amount of 0 or more");
    Field(r, "_period", _period, [](float v) { return v > 0; }, "a period above 0 seconds");
    Field(r, "_pulseFx", _pulseFx);
}

void HealAura::OnCreate() { _enemy.reset(sceneObject()->GetComponent<Enemy>()); }

void HealAura::OnActivate() { _untilPulse = _period; }

void HealAura::OnUpdate() {
    auto* self = _enemy.get();
    if (!self || self->state() != Enemy::State::Default) return;
    _untilPulse -= Engine::Time::deltaTime();
    if (_untilPulse > 0) return;
    // Adding the period keeps the overshoot: a countdown at -0.1 with a period of 2 continues from
    // 1.9.
    _untilPulse += _period;
    Pulse();
}

int HealAura::Pulse() {
    if (_overlaps.empty()) _overlaps.resize(64);
    const Engine::Vec3 centre = transform()->position();
    int n = Engine::Physics::OverlapSphere(centre, _radius, _overlaps);
    // A full buffer may have cut the result short, so it doubles until a slot stays free; exactly
    // 64 hits cause a second query with 128.
    while (n == static_cast<int>(_overlaps.size())) {
        _overlaps.resize(_overlaps.size() * 2);
        n = Engine::Physics::OverlapSphere(centre, _radius, _overlaps);
    }
    int count = 0;
    for (int i = 0; i < n; ++i) {
        auto* other = _overlaps[static_cast<std::size_t>(i)]->sceneObject()->GetComponent<Enemy>();
        // A healer does not heal itself: two of them heal each other, one alone must be shot down.
        if (!other || other == _enemy.get() || other->state() != Enemy::State::Default) continue;
        Health& h = other->health();
        const int before = h.current();
        // Heal would lower a value above the maximum, so such enemies are passed over.
        if (before >= h.max()) continue;
        h.Heal(_amount);
        _healed += h.current() - before;
        ++count;
    }
    if (auto* fx = _pulseFx.get()) fx->Play();
    return count;
}

}  // namespace Client::Game
