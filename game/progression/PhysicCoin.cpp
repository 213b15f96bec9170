/*
 * Watches a thrown coin until physics puts its body to sleep, waits out the flight delay, then
 * passes the reward to the coin flight and removes the object. The wallet is not touched here: the
 * flight reports the coins when its image arrives.
 */
#include "game/progression/PhysicCoin.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/SharedLink.h"
#include "game/progression/CastleUpgrades.h"
#include "game/progression/CoinPartilces.h"

namespace Client::Environment {

using namespace Engine;

void PhysicCoin::Reflect(Reflector& r) {
    Field(r, "_rigidbody", _rigidbody);
    Field(r, "_reward", _reward, [](int v) { return v >= 0 && v <= 1000000; }, "a _reward of 0 to 1000000");
}

std::string PhysicCoin::ValidateContent() const { return _rigidbody ? std::string() : std::string("a _rigidbody"); }

void PhysicCoin::OnCreate() {
    // External links are process-wide: the injector would only forward to the registry.
    _coinPartilces.reset(SharedLink::GetLink<Ui::CoinPartilces>());
}

// Arms the check in OnUpdate, which disarms itself once the body sleeps.
void PhysicCoin::OnActivate() { _isActive = true; }

Vec3 PhysicCoin::velocity() const { return _rigidbody ? _rigidbody->velocity() : Vec3::zero(); }

void PhysicCoin::velocity(Vec3 value) {
    if (auto* body = _rigidbody.get()) body->velocity(value);
}

void PhysicCoin::OnUpdate() {
    auto* body = _rigidbody.get();
    if (!_isActive || !body || !body->IsSleeping()) return;
    // The body may stay asleep during the delay; without this, each of those frames would schedule
    // another Destroy and another payment.
    _isActive = false;  // scheduled once
    Invoke([this] { Destroy(); }, kFlightDelay);
}

void PhysicCoin::Destroy() {
    auto* body = _rigidbody.get();
    if (auto* flight = _coinPartilces.get(); flight && body)
        flight->Play(Ui::CoinPartilces::Space::World, body->position(), Game::CastleUpgrades::ScaledCoins(_reward), 1,
                     kCoinTargetId);
    // The qualifier is needed: inside the class a plain Destroy finds this method first.
    Engine::Destroy(sceneObject());
}

}  // namespace Client::Environment
