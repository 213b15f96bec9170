/*
 * Feeds LevelStatistics through its static Report calls and reads the totals back from the
 * component. The static calls have no target of their own: they reach the component that is
 * active, so each world needs one before a report counts. World frames supply the battle time
 * between BattleStarted and BattleEnded.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/flow/LevelStatistics.h"

using Client::Game::LevelStatistics;

namespace {

TEST(LevelStatisticsTest, ReportsReachTheLevelsRecordOnlyWhileItIsActive) {
    LevelStatistics::ReportShot();  // no level: nothing to count, nothing breaks
    Engine::World world;
    auto* stats = world.CreateObject("stats")->AddComponent<LevelStatistics>();
    stats->BattleStarted();
    for (int i = 0; i < 3; ++i) LevelStatistics::ReportShot();
    LevelStatistics::ReportHit();
    LevelStatistics::ReportEnemyKilled("ice");
    LevelStatistics::ReportEnemyKilled("fire");
    LevelStatistics::ReportEnemyKilled("ice");
    LevelStatistics::ReportEnemyKilled("");  // a death without an element
    LevelStatistics::ReportDoorDamage(15);
    LevelStatistics::ReportDoorDamage(-4);   // ignored
    LevelStatistics::ReportCoinsEarned(100);
    // 4500 frames of 1/60 s make 75 s, shown as 1:15.
    for (int i = 0; i < 75 * 60; ++i) world.Frame(1.0 / 60);
    stats->BattleEnded();
    world.Frame(1.0 / 60);  // time after the end does not count

    EXPECT_EQ(stats->kills(), 4);
    // One hit in three shots gives 33%. Elements are not listed in the order reported, since ice
    // died first here.
    EXPECT_EQ(stats->SummaryText(),
              "Enemies killed: 4 (fire 1, ice 2, none 1)\nShots: 3, accuracy 33%\nDoor damage taken: 15\n"
              "Coins earned: 100\nTime: 1:15");

    // Switching the object off drops it as the current record, so the next shot is lost.
    stats->sceneObject()->SetActive(false);
    LevelStatistics::ReportShot();
    EXPECT_EQ(stats->shots(), 3);
    EXPECT_EQ(LevelStatistics::Current(), nullptr);
}

TEST(LevelStatisticsTest, AnEmptyBattleShowsZerosWithoutDividingByZero) {
    Engine::World world;
    auto* stats = world.CreateObject("stats")->AddComponent<LevelStatistics>();
    EXPECT_EQ(stats->SummaryText(),
              "Enemies killed: 0\nShots: 0, accuracy 0%\nDoor damage taken: 0\nCoins earned: 0\nTime: 0:00");
}

}  // namespace
