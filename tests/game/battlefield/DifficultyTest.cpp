// Difficulty scales every enemy as it is made (health, speed, blow), and the victory's coins.
#include <cmath>

#include "BattlefieldFixture.h"
#include "engine/navigation/NavAgent.h"
#include "game/services/Difficulty.h"

using Client::Difficulty;
using Client::Game::Enemy;

namespace {

class DifficultyTest : public BattlefieldFixture {
protected:
    // The store outlives the test, so a difficulty left in it would scale the enemies of later
    // tests. Both keys go before the base class takes down the battlefield.
    void TearDown() override {
        auto& store = Engine::KeyValueStore::Current();
        store.DeleteKey(Difficulty::kStoreKey);
        store.DeleteKey(std::string(Difficulty::kStoreKey) + ".bad");
        BattlefieldFixture::TearDown();
    }
    static float Speed(Enemy* e) { return e->sceneObject()->GetComponent<Engine::NavAgent>()->speed(); }
};

}  // namespace

TEST_F(DifficultyTest, AnEnemyIsMadeWithTheHealthAndSpeedOfTheStoredDifficulty) {
    struct Case {
        const char* stored;  // nullptr: nothing stored
        int health;          // the walker's authored 10
        float speed;         // its authored 6
        int reward;          // of a 100-coin victory
        int blow;            // its authored 4
    } cases[] = {{nullptr, 10, 6, 100, 4}, {"easy", 3, 4.5f, 75, 2}, {"normal", 10, 6, 100, 4}, {"hard", 15, 6.9f, 150, 4}};
    auto& store = Engine::KeyValueStore::Current();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        if (c.stored)
            store.SetString(Difficulty::kStoreKey, c.stored);
        else
            store.DeleteKey(Difficulty::kStoreKey);
        // The difficulty must be in the store before this, because the enemy is scaled while it is
        // made.
        Enemy* e = Spawn("walker");
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->health().max(), c.health);
        // Current health is scaled together with the maximum, so the enemy starts unhurt.
        EXPECT_EQ(e->health().current(), c.health);
        EXPECT_FLOAT_EQ(Speed(e), c.speed);
        EXPECT_EQ(Difficulty::Coins(100), c.reward);
        EXPECT_EQ(e->damage(), c.blow);
    }
    EXPECT_FALSE(Engine::Log::Contains("", Engine::LogLevel::Error));
}

TEST_F(DifficultyTest, SpawnScalingMultipliesSoItStacksWithOtherSpeedChanges) {
    Engine::KeyValueStore::Current().SetString(Difficulty::kStoreKey, "hard");
    Enemy* e = Spawn("walker");
    e->ScaleAtSpawn(1, 0.5f);  // e.g. a kind that spawns slowed
    // Hard has already given 6 * 1.15 = 6.9, and the second factor halves that to 3.45. The enemy
    // keeps the product of both factors, 0.575.
    EXPECT_FLOAT_EQ(Speed(e), 6 * 1.15f * 0.5f);
    EXPECT_FLOAT_EQ(e->spawnSpeedFactor(), 1.15f * 0.5f);
    // 15 * 0.01 would be 0.15, so the result is held at 1.
    e->ScaleAtSpawn(0.01f, 1);
    EXPECT_EQ(e->health().max(), 1) << "never scaled down to no health";
    // The walker still walks at the scaled speed: it covers 12 m to the door quicker than at 6 m/s would let.
    Engine::Vec3 start = e->transform()->position();
    Frames(60);
    // The upper bound is one second's walk at 3.45 m/s plus 0.1 m of slack. The lower bound only
    // shows that the walker moved at all.
    const float walked = (e->transform()->position() - start).magnitude();
    EXPECT_GT(walked, 0.5f);
    EXPECT_LT(walked, 6 * 1.15f * 0.5f + 0.1f) << "no faster than the scaled speed";
}

TEST_F(DifficultyTest, AStoredValueThatIsNoDifficultyIsLoggedKeptAndReadAsNormal) {
    auto& store = Engine::KeyValueStore::Current();
    for (const char* bad : {"insane", ""}) {
        SCOPED_TRACE(bad);
        store.SetString(Difficulty::kStoreKey, bad);
        // Reading is also what repairs the store: this call logs the bad value, copies it to the
        // second key and writes "normal" in its place. The checks below depend on it having run.
        EXPECT_EQ(Difficulty::Current(), Difficulty::Level::Normal);
        EXPECT_TRUE(Engine::Log::Contains(std::string("Difficulty(badValue=") + bad + ")", Engine::LogLevel::Error));
        EXPECT_EQ(store.GetString(std::string(Difficulty::kStoreKey) + ".bad"), bad);
        EXPECT_EQ(store.GetString(Difficulty::kStoreKey), "normal");
    }
    // A number is no difficulty name either. It reads as Normal and is kept as the text "2".
    store.SetInt(Difficulty::kStoreKey, 2);
    EXPECT_EQ(Difficulty::Current(), Difficulty::Level::Normal);
    EXPECT_EQ(store.GetString(std::string(Difficulty::kStoreKey) + ".bad"), "2");
}

TEST(DifficultyCycleTest, TheSettingCyclesEasyNormalHardAndIsStoredByName) {
    auto& store = Engine::KeyValueStore::Current();
    store.DeleteKey(Difficulty::kStoreKey);
    EXPECT_EQ(Difficulty::Label(), "Difficulty: Normal");
    // Starting from Normal, the first step goes to hard, then round to easy and back to normal.
    const char* expected[] = {"hard", "easy", "normal"};
    for (const char* name : expected) {
        Difficulty::Cycle();
        EXPECT_EQ(store.GetString(Difficulty::kStoreKey), name);
    }
    // This test has no fixture to tidy up after it, so it deletes the key itself.
    store.DeleteKey(Difficulty::kStoreKey);
}
