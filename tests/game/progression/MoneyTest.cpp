/*
 * Pins the arithmetic of the money amount: what may go negative, what is ignored and where sums
 * stop. Take is unconditional, TakeIfIsSufices checks first and reports the outcome.
 */
#include <gtest/gtest.h>

#include <climits>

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
    // An amount of 0 covers -4, so the call reports success although nothing is taken.
    EXPECT_TRUE(money.TakeIfIsSufices(-4));
    EXPECT_EQ(money.amount(), 0);
    money.Add(7);
    EXPECT_TRUE(money.TakeIfIsSufices(7));
    EXPECT_TRUE(money.IsZero());
}

TEST(MoneyTest, SumsStopAtTheIntLimitsInsteadOfWrapping) {
    // INT_MAX - 10 plus 16 would pass the limit by 6 and stops there; INT_MAX - 16 plus 16 lands
    // on it exactly. The last two rows come close to the limits without being clamped.
    struct Case {
        int start;
        bool add;
        int amount, result;
    } cases[] = {
        {INT_MAX, true, 16, INT_MAX},      {INT_MAX - 10, true, 16, INT_MAX}, {INT_MAX - 16, true, 16, INT_MAX},
        {INT_MIN, false, 1, INT_MIN},      {INT_MIN + 3, false, 7, INT_MIN},  {-5, true, INT_MAX, INT_MAX - 5},
        {5, false, INT_MAX, 5 - INT_MAX},
    };
    for (const auto& c : cases) {
        Money money(c.start);
        if (c.add) money.Add(c.amount);
        else money.Take(c.amount);
        EXPECT_EQ(money.amount(), c.result) << c.start << (c.add ? " + " : " - ") << c.amount;
    }
}
