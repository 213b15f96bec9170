#include <gtest/gtest.h>

#include <string>

#include "app/FrameTimes.h"

namespace {

// Percentiles are nearest-rank over the battle frames only; level loads are counted apart however
// long they take.
TEST(FrameTimesTest, PercentilesOfTheBattleFramesWithLevelLoadsCountedApart) {
    Spellkeep::FrameTimes times;
    EXPECT_EQ(times.BattlePercentile(50), 0) << "no frames yet";
    for (int i = 100; i >= 1; --i) times.Add(i * (i > 98 ? 100 : 1), false);  // 1..98 us, 9.9 and 10 ms
    times.Add(50000, true);
    times.Add(70000, true);
    struct Case {
        double percent;
        long long micros;
    } cases[] = {{0, 1}, {1, 1}, {50, 50}, {95, 95}, {99, 9900}, {99.5, 10000}, {100, 10000}};
    for (const Case& c : cases) EXPECT_EQ(times.BattlePercentile(c.percent), c.micros) << c.percent;
    EXPECT_EQ(times.battleFrames(), 100u);
    EXPECT_EQ(times.loadFrames(), 2u);
    EXPECT_EQ(times.SummaryLine(),
              "battle frames: median 50 us, p95 95 us, p99 9900 us, max 10000 us (100 frames, 2 over 1 ms; 2 "
              "level-load frames left out, longest 70000 us)");
    times.Add(7, false);  // a frame after a summary counts in the next one
    EXPECT_EQ(times.BattlePercentile(100), 10000);
    EXPECT_EQ(times.battleFrames(), 101u);
    EXPECT_EQ(times.BattlePercentile(1), 2);
}

}  // namespace
