/*
 * Checks the arithmetic of a hit point counter: what a blow removes and reports, where healing
 * stops, and how the fraction behaves when the value leaves its usual range.
 */
#include <gtest/gtest.h>

#include "game/battlefield/Health.h"

using Client::Game::Health;

namespace {

TEST(Health, NonPositiveBlowsChangeNothing) {
    Health h(10);
    EXPECT_EQ(h.Take(0), 0);
    EXPECT_EQ(h.Take(-3), 0);
    EXPECT_EQ(h.current(), 10);
    EXPECT_TRUE(h.isMax());
}

TEST(Health, TakeReturnsWhatTheCounterAbsorbedAndStopsAtZero) {
    Health h(10);
    EXPECT_EQ(h.Take(4), 4);
    EXPECT_EQ(h.current(), 6);
    // Only 6 points are left, so a blow of 20 reports 6, the part really taken.
    EXPECT_EQ(h.Take(20), 6);
    EXPECT_EQ(h.current(), 0);
    EXPECT_TRUE(h.isZero());
    EXPECT_EQ(h.Take(5), 0);
    EXPECT_EQ(h.current(), 0);
}

TEST(Health, HealStopsAtMaxAndIgnoresNonPositiveAmounts) {
    // The current value comes first, then the maximum: 8 of 10.
    Health h(8, 10);
    h.Heal(0);
    h.Heal(-2);
    EXPECT_EQ(h.current(), 8);
    h.Heal(5);
    EXPECT_EQ(h.current(), 10);
}

TEST(Health, AValueAboveMaxIsKeptUntilAHealPullsItDown) {
    Health h(10);
    h.ResetCurrent(12);
    EXPECT_FALSE(h.isMax());
    EXPECT_EQ(h.current(), 12);
    // The maximum wins even though the value drops: 12 healed by 1 gives 10.
    h.Heal(1);
    EXPECT_EQ(h.current(), 10);
}

TEST(Health, NormalizedIsTheUnclampedFraction) {
    Health h(3, 4);
    EXPECT_FLOAT_EQ(h.normalized(), 0.75f);
    EXPECT_FALSE(h.isZero());
    h.Take(3);
    EXPECT_TRUE(h.isZero());
    EXPECT_FLOAT_EQ(h.normalized(), 0.0f);
    h.ResetCurrent(6);
    EXPECT_FLOAT_EQ(h.normalized(), 1.5f);
}

TEST(Health, ADeadCounterCanBeRaisedAgain) {
    Health h(5);
    h.Take(5);
    h.Heal(2);
    EXPECT_EQ(h.current(), 2);
    EXPECT_FALSE(h.isZero());
}

}  // namespace
