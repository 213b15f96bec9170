/*
 * Answers the win poll with false between Enter and Exit. Bind has to come before Enter: while the
 * event is null, subscribing and unsubscribing are both skipped.
 */
#include "game/battlefield/PlayerNeedWinReaction.h"

#include "framework/IInjector.h"

namespace Client::EnemyBehaviours {

void PlayerNeedWinReaction::Bind(IInjector& injector) { _playerNeedWinEvent = &injector.GetExternalEvent<PlayerNeedWin>(); }

void PlayerNeedWinReaction::Enter() {
    if (_playerNeedWinEvent) _playerNeedWinEvent->Add(NeedWinEvent::Action::Make(this, &PlayerNeedWinReaction::OnPlayerNeedWin), 100);
}

void PlayerNeedWinReaction::Exit() {
    // Same target, method and order as in Enter, so both calls describe one subscription.
    if (_playerNeedWinEvent) _playerNeedWinEvent->Del(NeedWinEvent::Action::Make(this, &PlayerNeedWinReaction::OnPlayerNeedWin), 100);
}

void PlayerNeedWinReaction::OnPlayerNeedWin(PlayerNeedWin& data, Tamsel::CustomEvent::EventOptions& options) {
    options.needBreak = true;
    data.value = false;
}

}  // namespace Client::EnemyBehaviours
