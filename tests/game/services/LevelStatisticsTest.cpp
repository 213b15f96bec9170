/*
 * Checks the tally of a battle that feeds the result text. Static report calls reach whichever
 * LevelStatistics component is active and are dropped when there is none. Reports are counted even
 * after the battle has ended, while play time and the time the pointer is held grow only between
 * BattleStarted and BattleEnded, as the world runs its frames.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/services/LevelStatistics.h"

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
    for (int i = 0; i < 75 * 60; ++i) world.Frame(1.0 / 60);
    stats->BattleEnded();
    world.Frame(1.0 / 60);  // time after the end does not count

    EXPECT_EQ(stats->kills(), 4);
    // One hit in three shots is shown as 33%, and 75 s as 1:15. The elements come in alphabetical
    // order although ice was reported first, with the kills without an element at the end.
    EXPECT_EQ(stats->SummaryText(),
              "Enemies killed: 4 (fire 1, ice 2, none 1)\nShots: 3, accuracy 33%\nDoor damage taken: 15\n"
              "Coins earned: 100\nTime: 1:15");

    stats->sceneObject()->SetActive(false);
    LevelStatistics::ReportShot();
    EXPECT_EQ(stats->shots(), 3);
    EXPECT_EQ(LevelStatistics::Current(), nullptr);
}

TEST(LevelStatisticsTest, DoorDamageOutOfViewAndTheTimeHeldCountOnlyInTheBattle) {
    Engine::World world;
    auto* stats = world.CreateObject("stats")->AddComponent<LevelStatistics>();
    auto run = [&](double seconds) {
        // Adding a half rounds to the nearest frame, so a product just under a whole number does
        // not lose one.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) world.Frame(1.0 / 60);
    };
    // The event is only queued here; the next frame handles it.
    auto pointer = [](Engine::InputEventType type) { Engine::Input::Get().Queue({type, {500, 500}, {}}); };
    pointer(Engine::InputEventType::PointerDown);
    run(1);  // held in the lobby: not the battle's
    stats->BattleStarted();
    run(2);
    pointer(Engine::InputEventType::PointerUp);
    run(1);
    pointer(Engine::InputEventType::PointerDown);
    run(0.5);
    stats->BattleEnded();
    run(1);  // held on the result screen
    pointer(Engine::InputEventType::PointerUp);
    world.Frame(1.0 / 60);
    // Two seconds held after the start plus half a second before the end. The tolerance of two and
    // a half frames allows for presses and releases taking effect at frame borders.
    EXPECT_NEAR(stats->holdSeconds(), 2.5, 2.5 / 60);

    LevelStatistics::ReportDoorDamage(3, true);
    LevelStatistics::ReportDoorDamage(5);
    LevelStatistics::ReportDoorDamage(0, true);  // a blow that takes nothing counts nowhere
    // Damage out of view is part of the total, not beside it: 3 + 5 = 8, of which 3 was out of
    // view.
    EXPECT_EQ(stats->doorDamage(), 8);
    EXPECT_EQ(stats->doorDamageOutOfView(), 3);
}

TEST(LevelStatisticsTest, AnEmptyBattleShowsZerosWithoutDividingByZero) {
    Engine::World world;
    auto* stats = world.CreateObject("stats")->AddComponent<LevelStatistics>();
    EXPECT_EQ(stats->SummaryText(),
              "Enemies killed: 0\nShots: 0, accuracy 0%\nDoor damage taken: 0\nCoins earned: 0\nTime: 0:00");
}

}  // namespace
