/*
 * Checks CastleUpgrades on its own, without a level scene: first prices and the rank cap, then
 * what ranks yield, then saving and loading through the fixture's store. Every test builds its
 * objects on the stack, and only the second registers one with SharedLink, because the static
 * ScaledCoins works on the registered instance. The storage test depends on its order: save,
 * flush, reopen the store, then load into a second object.
 */
#include "game/progression/CastleUpgrades.h"

#include <gtest/gtest.h>

#include "framework/SharedLink.h"
#include "ProgressionFixture.h"

using Client::Game::CastleUpgrades;
using Kind = CastleUpgrades::Kind;

class CastleUpgradesTest : public ProgressionFixture {};

TEST_F(CastleUpgradesTest, EachKindRisesInPriceUpToItsLastRank) {
    CastleUpgrades upgrades;
    for (Kind kind : {Kind::Door, Kind::Repair, Kind::Coins}) {
        const auto& rule = CastleUpgrades::RuleOf(kind);
        SCOPED_TRACE(rule.name);
        int last = 0;
        for (int r = 0; r < rule.maxRank; ++r) {
            ASSERT_TRUE(upgrades.canBuy(kind));
            EXPECT_EQ(upgrades.GetCost(kind), rule.costStart + rule.costStep * r);
            EXPECT_GT(upgrades.GetCost(kind), last);
            last = upgrades.GetCost(kind);
            upgrades.Buy(kind);
        }
        EXPECT_FALSE(upgrades.canBuy(kind));
        // A purchase at the cap must change nothing, so a caller that skips canBuy cannot push the
        // rank past maxRank.
        upgrades.Buy(kind);
        EXPECT_EQ(upgrades.rank(kind), rule.maxRank);
        EXPECT_EQ(upgrades.CardText(kind).find("NEXT"), std::string::npos) << "nothing more to sell";
    }
}

TEST_F(CastleUpgradesTest, RanksMakeTheDoorStrongerMendItAndRaiseEveryPickup) {
    CastleUpgrades upgrades;
    EXPECT_FLOAT_EQ(upgrades.doorHealthScale(), 1.0f);
    EXPECT_FLOAT_EQ(upgrades.repairPerSecond(), 0.0f);
    EXPECT_FLOAT_EQ(upgrades.coinScale(), 1.0f);
    EXPECT_EQ(upgrades.CardText(Kind::Door), "DOOR HEALTH\n100%\nNEXT 120%");
    upgrades.rank(Kind::Door, 2);
    upgrades.rank(Kind::Repair, 1);
    upgrades.rank(Kind::Coins, 4);
    EXPECT_FLOAT_EQ(upgrades.doorHealthScale(), 1.4f);
    EXPECT_FLOAT_EQ(upgrades.repairPerSecond(), CastleUpgrades::kRepairPerRank);
    EXPECT_EQ(upgrades.CardText(Kind::Repair), "REPAIR\n5 HP/10S\nNEXT 10 HP/10S");
    EXPECT_EQ(upgrades.CardText(Kind::Coins), "COIN PICKUP\n120%\nNEXT 125%");

    // Pickups go through the process's instance; without one they are unchanged.
    EXPECT_EQ(CastleUpgrades::ScaledCoins(100), 100);
    // The object lives on this test's stack, so the link has to be removed before the test returns
    // or it would dangle.
    SharedLink::AddLink(&upgrades);
    EXPECT_EQ(CastleUpgrades::ScaledCoins(100), 120);
    // 7 x 120% is 8.4, and the fraction is dropped.
    EXPECT_EQ(CastleUpgrades::ScaledCoins(7), 8) << "rounded down";
    EXPECT_EQ(CastleUpgrades::ScaledCoins(0), 0);
    // Unlimited, this would be 2400000000, which does not fit an int.
    EXPECT_EQ(CastleUpgrades::ScaledCoins(2000000000), 2000000000) << "kept inside the wallet's range";
    SharedLink::DelLink(&upgrades);
}

TEST_F(CastleUpgradesTest, RanksAreStoredOnePerKindAndTamperedOnesComeBackInRange) {
    CastleUpgrades fresh;
    fresh.Load();
    fresh.Save();
    EXPECT_FALSE(store->HasKey("castle-upgrade.door")) << "a save that bought nothing gains no key";

    fresh.Buy(Kind::Door);
    fresh.Buy(Kind::Coins);
    fresh.Buy(Kind::Coins);
    fresh.Save();
    // Written after Save so that the bad value is what the reopened store holds; loading then
    // turns -3 into 0 and keeps the original under the ".bad" key.
    store->SetInt("castle-upgrade.repair", -3);
    store->Flush();
    OpenStore();
    CastleUpgrades back;
    back.Load();
    EXPECT_EQ(back.rank(Kind::Door), 1);
    EXPECT_EQ(back.rank(Kind::Coins), 2);
    EXPECT_EQ(back.rank(Kind::Repair), 0);
    EXPECT_EQ(store->GetInt("castle-upgrade.repair.bad"), -3);

    store->SetInt("castle-upgrade.door", 1000);
    back.Load();
    EXPECT_EQ(back.rank(Kind::Door), CastleUpgrades::RuleOf(Kind::Door).maxRank);
}
