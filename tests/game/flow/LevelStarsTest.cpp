// Stars per level and replaying a won level, on the real store and level loop.
#include <gtest/gtest.h>

#include "framework/SharedLink.h"
#include "game/flow/LevelLoadSystem.h"
#include "game/flow/LevelStars.h"
#include "game/flow/Lobby.h"
#include "game/services/SaveKeys.h"
#include "FlowFixture.h"

using Client::LevelStars;
using Client::LevelLoopSystem::LevelLoadSystem;

class LevelStarsTest : public FlowFixture {
protected:
    LevelLoadSystem* Levels() { return SharedLink::GetLink<LevelLoadSystem>(); }
};

TEST_F(LevelStarsTest, AWinEarnsOneStarTwoAtHalfTheCastleAndThreeAtNineTenths) {
    struct Case {
        float castle;
        int stars;
    } cases[] = {{0.0f, 1}, {0.49f, 1}, {0.5f, 2}, {0.89f, 2}, {0.9f, 3}, {1.0f, 3}};
    // Both limits count as reached: 0.5 already gives two stars while 0.49 gives one, and a win
    // with 0 still earns one.
    for (const auto& c : cases) EXPECT_EQ(LevelStars::ForWin(c.castle), c.stars) << c.castle;
}

TEST_F(LevelStarsTest, EachLevelKeepsItsBestAndABadStoredValueIsLoggedAndDropped) {
    EXPECT_EQ(LevelStars::Get(4), 0);
    // RecordWin returns the best result so far, not the stars of the win passed in: 0.1 alone is
    // worth one star, yet the second call answers 2.
    EXPECT_EQ(LevelStars::RecordWin(4, 0.6f), 2);
    EXPECT_EQ(LevelStars::RecordWin(4, 0.1f), 2) << "a worse win keeps the best";
    EXPECT_EQ(LevelStars::RecordWin(4, 0.95f), 3);
    EXPECT_EQ(LevelStars::RecordWin(12, 0.2f), 1);
    EXPECT_EQ(store->GetInt("stars.4"), 3);
    // Both entries go straight into the store, past RecordWin: one holds a count above three, the
    // other has no level number in its key.
    store->SetInt("stars.7", 9);
    store->SetString("stars.x", "?");
    // Reading the whole map is also what moves the bad count aside, so the log and store checks
    // below must come after it.
    EXPECT_EQ(LevelStars::All(), (std::map<int, int>{{4, 3}, {12, 1}}));
    EXPECT_TRUE(Engine::Log::Contains("badStars=9", Engine::LogLevel::Error));
    EXPECT_EQ(store->GetInt("stars.7.bad"), 9);
    EXPECT_FALSE(store->HasKey("stars.7"));
    EXPECT_EQ(Client::SaveKeys::GameKeyClash("stars.3"), "\"stars.*\"") << "content may not store there";
}

TEST_F(LevelStarsTest, ABattleWonInAReplayStoresItsStarsAndLeavesTheLevelReached) {
    store->SetInt("level", 2);
    Load("start");
    ASSERT_TRUE(Levels()->Replay(0));
    world->Frame(kFrame);
    EXPECT_EQ(world->sceneName(), "la");
    EXPECT_EQ(Levels()->current(), 0);
    EXPECT_EQ(Levels()->reached(), 2);
    world->Find("States/Lobby")->GetComponent<Client::Game::Lobby>()->ToNextState();
    RunUntil([&] { return world->Find("States/Win")->activeSelf(); }, 4);
    ASSERT_TRUE(world->Find("States/Win")->activeSelf());
    // Reopening the store first means the checks below see only values that were really saved.
    OpenStore();  // what the level end flushed
    EXPECT_EQ(store->GetInt("level"), 2);
    EXPECT_EQ(store->GetInt("stars.0"), 1) << "no castle in this scene: a plain win";

    Levels()->Reload();  // a retry stays on the replayed level
    world->Frame(kFrame);
    EXPECT_EQ(Levels()->current(), 0);
    // After a replay LoadNext returns to level 2 instead of counting on, so the saved number stays
    // 2 and the third name, "lc", loads.
    Levels()->LoadNext();  // the victory's Next: back to the level reached
    world->Frame(kFrame);
    EXPECT_EQ(world->sceneName(), "lc");
    EXPECT_EQ(Levels()->current(), 2);
    EXPECT_FALSE(Levels()->replaying());
    EXPECT_EQ(store->GetInt("level"), 2);

    // The level reached is 2, so -1 and 3 lie just outside the levels that may be chosen.
    for (int refused : {-1, 3})
        EXPECT_FALSE(Levels()->Replay(refused)) << "only levels up to the one reached";
    EXPECT_TRUE(Levels()->Replay(2));
    EXPECT_FALSE(Levels()->replaying()) << "the level reached is no replay";
}
