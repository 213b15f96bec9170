#pragma once
// Pays the coins that the coin flight on its object reports into the wallet.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/progression/CoinPartilces.h"
#include "game/progression/Money.h"

namespace Client::Ui {

class CoinParticlesCollector : public Engine::Component {
public:
    // Non-positive amounts are ignored, as by the wallet itself.
    void OnCoinsAdd(int coins);

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    Engine::Ref<Client::Money> _money;
    Engine::Ref<CoinPartilces> _coinPartilces;
};

}  // namespace Client::Ui
