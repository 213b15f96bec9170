#pragma once
// The castle's own upgrades, bought with coins in the upgrade popup: a stronger door, a door that
// mends itself in the lulls of a battle, and more coins from every pickup. Each kind has ranks with
// rising prices; one instance lives for the process (a shared link) and is stored under
// "castle-upgrade.<name>", one int per kind, so older saves simply start at rank 0.
#include <array>
#include <string>

#include "engine/core/Object.h"

namespace Client::Game {

class CastleUpgrades : public Engine::Object {
public:
    enum class Kind { Door = 0, Repair = 1, Coins = 2 };
    static constexpr int kKinds = 3;

    struct Rule {
        const char* name;   // store key suffix and the card's title
        const char* sprite;
        int costStart;
        int costStep;
        int maxRank;
    };
    static const Rule& RuleOf(Kind kind);

    // Door health per rank, as a share of the castle's authored health.
    static constexpr float kDoorPerRank = 0.20f;
    // Share of the door's health mended per second and rank once no blow has landed for a while.
    static constexpr float kRepairPerRank = 0.005f;
    static constexpr double kRepairQuietSeconds = 3.0;
    // Extra coins per rank, as a share of every pickup.
    static constexpr float kCoinsPerRank = 0.05f;

    int rank(Kind kind) const { return _ranks[static_cast<std::size_t>(kind)]; }
    void rank(Kind kind, int value) { _ranks[static_cast<std::size_t>(kind)] = value; }
    bool canBuy(Kind kind) const { return rank(kind) < RuleOf(kind).maxRank; }
    // Saturates: a price past the int range stays out of reach.
    int GetCost(Kind kind) const;
    void Buy(Kind kind);

    float doorHealthScale() const { return 1.0f + kDoorPerRank * static_cast<float>(rank(Kind::Door)); }
    float repairPerSecond() const { return kRepairPerRank * static_cast<float>(rank(Kind::Repair)); }
    float coinScale() const { return 1.0f + kCoinsPerRank * static_cast<float>(rank(Kind::Coins)); }
    // `coins` with the coin upgrade of the process's instance (unchanged without one), rounded down.
    static int ScaledCoins(int coins);

    // The card's account: the rank now and what the next one gives ("DOOR 120% -> 130%").
    std::string CardText(Kind kind) const;

    // A stored rank outside 0 .. maxRank is brought into range, logged and kept under its backup key.
    void Load();
    void Save() const;

private:
    std::array<int, kKinds> _ranks{};
};

}  // namespace Client::Game
