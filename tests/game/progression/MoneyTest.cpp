#include <gtest/gtest.h>

#include "game/progression/Money.h"

using Client::Money;

TEST(MoneyTest, TakeMayGoBelowZeroButTakeIfIsSuficesRefusesWhenShort) {
    Money money(3);
    EXPECT_TRUE(money.IsSufices(3));
    EXPECT_FALSE(money.IsSufices(4));
    EXPECT_FALSE(money.TakeIfIsSufices(5));
    EXPECT_EQ(money.amount(), 3);
    money.Take(5);
    EXPECT_EQ(money.amount(), -2);
    EXPECT_FALSE(money.IsZero());
    EXPECT_FALSE(money.TakeIfIsSufices(0));  // -2 < 0
    EXPECT_EQ(money.amount(), -2);
}

TEST(MoneyTest, NonPositiveAmountsChangeNothing) {
    Money money;
    EXPECT_TRUE(money.IsZero());
    money.Add(-4);
    money.Take(-4);
    EXPECT_EQ(money.amount(), 0);
    EXPECT_TRUE(money.TakeIfIsSufices(-4));
    EXPECT_EQ(money.amount(), 0);
    money.Add(7);
    EXPECT_TRUE(money.TakeIfIsSufices(7));
    EXPECT_TRUE(money.IsZero());
}
