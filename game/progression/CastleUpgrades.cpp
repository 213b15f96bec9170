/*
 * Prices the castle upgrades, words their cards and carries their ranks to and from the key-value
 * store. The rank of each kind is the shared state: costs and card texts are derived from it, Buy
 * raises it by one, Load sets it from the store after clamping, and Save writes it back.
 */
#include "game/progression/CastleUpgrades.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Saturating.h"
#include "engine/store/KeyValueStore.h"
#include "framework/SharedLink.h"
#include "game/services/SaveKeys.h"

namespace Client::Game {

namespace {
// RuleOf indexes this table by the numeric value of the kind, so the rows have to stay in the
// order of the enum.
constexpr std::array<CastleUpgrades::Rule, CastleUpgrades::kKinds> kRules{{
    {"door", "ui/castle-door", 50, 6, 10},
    {"repair", "ui/castle-repair", 60, 6, 8},
    {"coins", "ui/coin", 70, 6, 10},
}};

// The rule's name is part of the save key, so renaming a rule would leave ranks already stored
// under the old name unread.
std::string Key(CastleUpgrades::Kind kind) { return SaveKeys::kCastleUpgradePrefix + std::string(CastleUpgrades::RuleOf(kind).name); }

// Rounds to the nearest whole percent, since a float product just below 115 would be cut to 114 by
// the cast alone.
std::string Percent(float share) { return std::to_string(static_cast<int>(std::lround(share * 100))) + "%"; }

// Repair in the card's terms: health points per ten seconds of a 100-point door.
std::string RepairText(float perSecond) {
    // The factor is 100 points times 10 seconds, so 0.002 of the door per second reads "2 HP/10S".
    return std::to_string(static_cast<int>(std::lround(perSecond * 1000))) + " HP/10S";
}
}  // namespace

const CastleUpgrades::Rule& CastleUpgrades::RuleOf(Kind kind) { return kRules[static_cast<std::size_t>(kind)]; }

int CastleUpgrades::GetCost(Kind kind) const {
    const Rule& rule = RuleOf(kind);
    // The price grows linearly: a start of 50 and a step of 6 would cost 68 at rank 3. Saturating
    // arithmetic holds a huge result at the integer limit instead of overflowing.
    return Engine::SaturatingAdd(rule.costStart, Engine::SaturatingMul(rule.costStep, rank(kind)));
}

void CastleUpgrades::Buy(Kind kind) {
    if (canBuy(kind)) rank(kind, rank(kind) + 1);
}

int CastleUpgrades::ScaledCoins(int coins) {
    auto* upgrades = SharedLink::GetLink<CastleUpgrades>();
    if (!upgrades || coins <= 0) return coins;
    // Fractions are dropped, so 7 coins at a scale of 1.1 give 7. The cap lies below the largest
    // 32-bit int, which keeps the cast in range.
    return static_cast<int>(std::min(std::floor(static_cast<double>(coins) * upgrades->coinScale()), 2.0e9));
}

std::string CastleUpgrades::CardText(Kind kind) const {
    const bool next = canBuy(kind);
    // The getters give the value at the present rank, so the NEXT figures are worked out from the
    // per-rank constants; a change of formula has to reach both.
    const int now = rank(kind), then = now + 1;
    switch (kind) {
        case Kind::Door:
            return "DOOR HEALTH\n" + Percent(doorHealthScale()) +
                   (next ? "\nNEXT " + Percent(1.0f + kDoorPerRank * static_cast<float>(then)) : std::string());
        case Kind::Repair:
            return "REPAIR\n" + RepairText(repairPerSecond()) +
                   (next ? "\nNEXT " + RepairText(kRepairPerRank * static_cast<float>(then)) : std::string());
        case Kind::Coins:
            return "COIN PICKUP\n" + Percent(coinScale()) +
                   (next ? "\nNEXT " + Percent(1.0f + kCoinsPerRank * static_cast<float>(then)) : std::string());
    }
    return {};
}

void CastleUpgrades::Load() {
    auto& store = Engine::KeyValueStore::Current();
    for (int i = 0; i < kKinds; ++i) {
        const Kind kind = static_cast<Kind>(i);
        const std::string key = Key(kind);
        const int stored = store.GetInt(key, 0);
        const int clamped = std::clamp(stored, 0, RuleOf(kind).maxRank);
        if (clamped != stored) {
            Engine::Log::Error("CastleUpgrades.Load(rankOutOfRange=" + key + ", " + std::to_string(stored) + ")");
            // The raw value is kept under a separate key, because a later Save overwrites the
            // original with the clamped rank.
            store.SetInt(SaveKeys::Bad(key), stored);
        }
        rank(kind, clamped);
    }
}

void CastleUpgrades::Save() const {
    auto& store = Engine::KeyValueStore::Current();
    for (int i = 0; i < kKinds; ++i) {
        const Kind kind = static_cast<Kind>(i);
        // A rank of 0 is written only over an existing key: an upgrade never bought adds no entry,
        // while a rank put back to 0 still replaces the old value.
        if (rank(kind) > 0 || store.HasKey(Key(kind))) store.SetInt(Key(kind), rank(kind));
    }
}

}  // namespace Client::Game
