/*
 * Turns coin arrivals into income: while the component is active, a total reported by the coin
 * flight is added to the wallet, counted in the level's statistics and answered with a sound. The
 * wallet and the flight are looked up once at creation, and a step whose link is empty is skipped.
 */
#include "game/progression/CoinParticlesCollector.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "framework/SharedObject.h"
#include "game/services/GameSounds.h"
#include "game/services/LevelStatistics.h"

namespace Client::Ui {

void CoinParticlesCollector::OnCreate() {
    if (auto* injector = sceneObject()->GetComponent<SharedObject>())
        _money.reset(injector->GetExternalLink<Client::Money>());
    else
        Engine::Log::Error("CoinParticlesCollector needs a SharedObject on its object: " + sceneObject()->path());
    _coinPartilces.reset(sceneObject()->GetComponent<CoinPartilces>());
}

void CoinParticlesCollector::OnActivate() {
    // The callback captures a raw this, so the subscription is keyed by the component and
    // OnDeactivate takes it back with the same key.
    if (auto* coins = _coinPartilces.get()) coins->SubscribeCoinsAdd(this, [this](int n) { OnCoinsAdd(n); });
}

void CoinParticlesCollector::OnDeactivate() {
    if (auto* coins = _coinPartilces.get()) coins->UnsubscribeCoinsAdd(this);
}

void CoinParticlesCollector::OnCoinsAdd(int coins) {
    if (auto* money = _money.get()) money->Add(coins);
    if (coins <= 0) return;
    Client::Game::LevelStatistics::ReportCoinsEarned(coins);
    Client::GameSounds::PlayCoin();
}

}  // namespace Client::Ui
