/*
 * Collects progress from whichever objects are registered in SharedLink, then flushes the store
 * once at the end. A part with no registered object is skipped, so its stored value stays as it
 * was.
 */
#include "game/flow/ProgressSave.h"

#include "engine/core/Log.h"
#include "engine/core/Saturating.h"
#include "engine/store/JsonSerializer.h"
#include "engine/store/KeyValueStore.h"
#include "framework/SharedLink.h"
#include "game/services/SaveKeys.h"
#include "game/progression/CastleUpgrades.h"
#include "game/progression/CoinPartilces.h"
#include "game/progression/Money.h"
#include "game/progression/PlayerModel.h"

namespace Client {

void ProgressSave::Save(std::optional<int> levelNumber) {
    auto& store = Engine::KeyValueStore::Current();
    if (auto* model = SharedLink::GetLink<Playerr::PlayerModel>()) {
        store.SetString(SaveKeys::kPlayerModel, Engine::JsonSerializer::ToJson(*model));
        model->SaveElements();
    }
    if (auto* castle = SharedLink::GetLink<Game::CastleUpgrades>()) castle->Save();
    if (auto* money = SharedLink::GetLink<Money>()) {
        // Flying coins are added to the stored sum only, not to the wallet: 120 held and 30 in
        // flight store 150. The addition saturates, so a huge total cannot wrap to a negative one.
        int flying = 0;
        if (auto* coins = SharedLink::GetLink<Ui::CoinPartilces>()) flying = coins->amountInFlight();
        store.SetInt(SaveKeys::kMoney, Engine::SaturatingAdd(money->amount(), flying));
    }
    if (levelNumber) store.SetInt(SaveKeys::kLevel, *levelNumber);
    if (store.Flush()) Engine::Log::Info("ProgressSave.Save(flushed)");
}

}  // namespace Client
