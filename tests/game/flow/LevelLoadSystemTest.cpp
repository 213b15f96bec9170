/*
 * Checks how a level number picks a scene from a list of names, and how that number is read, moved
 * on and saved. The first and last tests call the index function alone; the others run it through
 * a loader living in the fixture's world. There the store is filled before the first scene loads,
 * because the loader reads its number when it is created, and a scene asked for arrives only with
 * the next frame.
 */
#include <gtest/gtest.h>

#include <climits>

#include "framework/SharedLink.h"
#include "game/flow/LevelLoadSystem.h"
#include "FlowFixture.h"

using Client::LevelLoopSystem::LevelLoadSystem;

TEST(LevelLoadSystemTest, ValidateLevelPlaysTheListOnceThenCyclesOverAllOfIt) {
    struct Case {
        int count, level, index;
    } cases[] = {
        {5, 0, 0}, {5, 4, 4}, {5, 5, 0}, {5, 6, 1}, {5, 9, 4}, {5, 10, 0},  // five names
        {3, 2, 2}, {3, 3, 0}, {3, 10, 1},
        {2, 1, 1}, {2, 2, 0}, {2, 5, 1}, {1, 0, 0}, {1, 7, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelLoadSystem::ValidateLevel(c.level, c.count), c.index) << c.count << " names, level " << c.level;
}

class LevelLoopTest : public FlowFixture {
protected:
    LevelLoadSystem* Levels() { return SharedLink::GetLink<LevelLoadSystem>(); }
};

TEST_F(LevelLoopTest, FreshInstallReloadsTheFirstScene) {
    Load("start");
    ASSERT_NE(Levels(), nullptr);
    EXPECT_EQ(Levels()->current(), 0);
    Levels()->Reload();
    world->Frame(kFrame);
    EXPECT_EQ(world->sceneName(), "la");
    // Reloading writes no number, so a fresh install still has no key.
    EXPECT_FALSE(store->HasKey("level"));
}

TEST_F(LevelLoopTest, LoadNextSavesTheNumberBeforeTheSceneArrivesAndReloadKeepsIt) {
    store->SetInt("level", 2);
    Load("start");
    EXPECT_EQ(Levels()->current(), 2);  // read at creation, before the list was given
    Levels()->LoadNext();
    EXPECT_EQ(store->GetInt("level"), 3);
    EXPECT_EQ(world->sceneName(), "start");  // the swap happens next frame
    world->Frame(kFrame);
    EXPECT_EQ(world->sceneName(), "la");  // three names: level 3 is composed on the first map
    Levels()->Reload();
    world->Frame(kFrame);
    // Had the reload moved the number on, level 4 would have given "lb" here, since 4 % 3 is 1.
    EXPECT_EQ(world->sceneName(), "la");
    EXPECT_EQ(store->GetInt("level"), 3);
    EXPECT_EQ(Levels()->current(), 3);  // never wrapped
}

TEST_F(LevelLoopTest, AStoredLevelOutOfRangeIsClampedLoggedAndKept) {
    struct Case {
        int stored, current, afterNext;
    } cases[] = {
        {-4, 0, 1},
        {INT_MIN, 0, 1},
        {INT_MAX, LevelLoadSystem::kMaxLevel, LevelLoadSystem::kMaxLevel},
        {LevelLoadSystem::kMaxLevel + 1, LevelLoadSystem::kMaxLevel, LevelLoadSystem::kMaxLevel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The loader outlives scenes, so each case needs a new one to read the value stored below.
        NewProcess();
        Engine::Log::StartCapture();
        store->DeleteKey("level.bad");
        store->SetInt("level", c.stored);
        Load("start");
        EXPECT_EQ(Levels()->current(), c.current);
        EXPECT_TRUE(Engine::Log::Contains("badLevel=" + std::to_string(c.stored), Engine::LogLevel::Error));
        EXPECT_EQ(store->GetInt("level.bad"), c.stored);
        Levels()->LoadNext();  // the count saturates: the next scene is still a real level
        EXPECT_EQ(store->GetInt("level"), c.afterNext);
        world->Frame(kFrame);
        // A stored -4 is clamped to 0, LoadNext makes it 1, and 1 % 3 picks "lb".
        EXPECT_EQ(world->sceneName(), c.afterNext % 3 == 1 ? "lb" : (c.afterNext % 3 == 2 ? "lc" : "la"));
    }
}

TEST(LevelLoadSystemTest, ValidateLevelTakesTheLargestLevelNumbers) {
    EXPECT_EQ(LevelLoadSystem::ValidateLevel(INT_MAX, 5), INT_MAX % 5);
    EXPECT_EQ(LevelLoadSystem::ValidateLevel(INT_MAX, 1), 0);
}
