#pragma once
// Vetoes the battle's win poll while switched on (while its enemy is alive).
#include "framework/Behaviour.h"
#include "framework/EventOptions.h"
#include "framework/OrderableEvent.h"
#include "game/services/PlayerNeedWin.h"

namespace Client::EnemyBehaviours {

class PlayerNeedWinReaction : public Tamsel::Behaviour {
public:
    void Bind(IInjector& injector) override;
    void OnPlayerNeedWin(PlayerNeedWin& data, Tamsel::CustomEvent::EventOptions& options);

protected:
    void Enter() override;
    void Exit() override;

private:
    using NeedWinEvent = Tamsel::CustomEvent::OrderableEvent<PlayerNeedWin>;
    NeedWinEvent* _playerNeedWinEvent = nullptr;
};

}  // namespace Client::EnemyBehaviours
