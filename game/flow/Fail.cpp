/*
 * Looks up the screen, click event, level loader and wallet once in OnCreate, then uses them on
 * each activation: the screen is shown, the defeat stinger played, the kills paid for and the
 * click handler added. A "fail.retry" click goes on to the loader's Reload. If no SharedObject is
 * found among the parents, the wallet, loader and click event stay null and the steps that need
 * them are skipped.
 */
#include "game/flow/Fail.h"

#include "engine/core/Log.h"
#include "framework/SharedObject.h"
#include "game/services/GameSounds.h"
#include "game/services/LevelStatistics.h"
#include "game/flow/NamedScreen.h"
#include "game/progression/CastleUpgrades.h"

namespace Client::Game {

using ClickHandler = Tamsel::CustomEvent::OrderableEvent<Tamsel::ClickEvent>::Action;

void Fail::OnCreate() {
    auto* injector = sceneObject()->GetComponentInParent<SharedObject>();
    if (!injector) {
        Engine::Log::Error("Fail(notFound=SharedObject)");
        return;
    }
    _failScreen = NamedScreen(*injector, "fail-screen", "Fail");
    _clickEvent = &injector->GetExternalEvent<Tamsel::ClickEvent>();
    _levelLoader = injector->GetExternalLink<LevelLoopSystem::ILevelLoader>();
    _money.reset(injector->GetExternalLink<Money>());
}

void Fail::OnActivate() {
    ShowScreen(_failScreen, true);
    GameSounds::Stinger(GameSounds::kMusicDefeat);
    // Paid straight into the wallet: the retry reloads the scene, which would drop coins in flight.
    auto* stats = LevelStatistics::Current();
    // Without a statistics object the kills count as 0 and so does DefeatPay. Seven kills give 7 *
    // 3 = 21 coins, which ScaledCoins then adjusts.
    const int pay = CastleUpgrades::ScaledCoins(DefeatPay(stats ? stats->kills() : 0));
    // The statistics are told of the coins only when the wallet took them, so the two cannot
    // disagree over a missing wallet.
    if (auto* money = _money.get(); money && pay > 0) {
        money->Add(pay);
        LevelStatistics::ReportCoinsEarned(pay);
        Engine::Log::Info("Fail.OnEnable(pay=" + std::to_string(pay) + ")");
    }
    if (_clickEvent) _clickEvent->Add(ClickHandler::Make(this, &Fail::OnClick), 100);
}

void Fail::OnDeactivate() {
    // Must name the same handler and order value as the Add in OnActivate, so change the two
    // together.
    if (_clickEvent) _clickEvent->Del(ClickHandler::Make(this, &Fail::OnClick), 100);
}

void Fail::OnClick(Tamsel::ClickEvent& click, Tamsel::CustomEvent::EventOptions&) {
    if (click.name == "fail.retry" && _levelLoader) _levelLoader->Reload();
}

}  // namespace Client::Game
