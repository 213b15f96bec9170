// Float curves: cubic Hermite between keys, flat outside them.
#include <gtest/gtest.h>

#include "engine/animation/FloatCurve.h"

using namespace Engine;

namespace {

TEST(FloatCurveTest, HermiteMatchesHandComputedValues) {
    FloatCurve c;
    c.keys = {{0, 0, 0, 0}, {2, 1, 0, 0}};
    // Flat tangents: smoothstep, 0.5 at the midpoint and 3s^2 - 2s^3 = 0.15625 at a quarter.
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 0.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.15625f);

    // Slopes 1 in and out over a span of 2: h10*2*1 + h01*1 + h11*2*1 at s = 0.5 is
    // 0.125*2 + 0.5 - 0.125*2 = 0.5; at s = 0.25: 0.140625*2 + 0.15625 - 0.046875*2 = 0.34375.
    c.keys = {{0, 0, 0, 1}, {2, 1, 1, 0}};
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 0.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.34375f);

    // Tangents of the straight line give the line itself.
    c.keys = {{1, 2, 0, 3}, {3, 8, 3, 0}};
    EXPECT_FLOAT_EQ(c.Evaluate(1.5f), 3.5f);
}

TEST(FloatCurveTest, ClampedOutsideTheKeysAndExactOnThem) {
    FloatCurve c;
    c.keys = {{0.5f, 2, 0, 5}, {1, 4, 5, 0}, {3, -1, 0, 0}};
    EXPECT_FLOAT_EQ(c.Evaluate(-10), 2);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 2);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 4);
    EXPECT_FLOAT_EQ(c.Evaluate(3), -1);
    EXPECT_FLOAT_EQ(c.Evaluate(100), -1);
}

TEST(FloatCurveTest, SingleKeyIsConstantAndEmptyIsZero) {
    FloatCurve c;
    EXPECT_EQ(c.Evaluate(1), 0);
    c.keys = {{0, 0.05f, 0, 0}};
    EXPECT_FLOAT_EQ(c.Evaluate(-1), 0.05f);
    EXPECT_FLOAT_EQ(c.Evaluate(7), 0.05f);
}

}  // namespace
