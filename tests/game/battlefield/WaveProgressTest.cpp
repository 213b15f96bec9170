// The wave counter follows the spawn points' real releases: a level's waves are the distinct release
// times of its points, the countdown runs out as a wave comes, enemies left are those to come plus
// those alive, and the battle's HUD shows the same figures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameContentTest.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "framework/SharedObject.h"
#include "game/battlefield/Enemy.h"
#include "game/battlefield/EnemyWavePoint.h"
#include "game/battlefield/WaveProgress.h"
#include "game/services/SpawnerPlayCmd.h"

namespace {

using Client::Game::EnemyWavePoint;
using Client::Game::WaveProgress;
constexpr double kDt = 1.0 / 60;

// The tests put their spawn points into the world, call Track, start the battle with PlayWaves and
// then read Measure between frames. The base class supplies the world; the tracker here belongs to
// the test, while the last test reads the screen's own labels instead.
class WaveProgressTest : public QuietGameContentTest {
protected:
    WaveProgressTest() : QuietGameContentTest("sk-wave-progress") {}
    void PlayWaves() {
        for (auto& root : world->roots())
            if (root->GetComponent<EnemyWavePoint>()) {
                // The command goes to the first spawn point found and to no other, yet the test
                // with two points expects waves from both after this one call.
                root->GetComponent<SharedObject>()->GetExternalEvent<Client::SpawnerPlayCmd>().Invoke({});
                return;
            }
        // This ends the helper but not the test that called it; the test goes on with the failure
        // recorded.
        FAIL() << "no spawn point";
    }
    // Takes away the enemies that came out (they would walk to the castle), returning how many.
    int RemoveEnemies() {
        // Destroyed enemies stay among the roots until the end of a frame, so those already asked
        // to go are skipped; otherwise two calls in a row would count them twice.
        int n = 0;
        for (auto& root : world->roots())
            if (root->GetComponent<Client::Game::Enemy>() && !root->destroyRequested()) {
                Engine::Destroy(root.get());
                ++n;
            }
        return n;
    }
    WaveProgress::Figures Measure() const { return progress.Measure(*world, world->time()); }

    WaveProgress progress;
};

TEST_F(WaveProgressTest, Level01CountsItsTenWavesAndTwelveEnemiesAsTheyComeOut) {
    ASSERT_TRUE(world->LoadScene("level01"));
    world->Frame(kDt);
    progress.Track(*world);
    auto before = Measure();
    EXPECT_EQ(before.wave, 0);
    EXPECT_EQ(before.waves, 10);
    EXPECT_EQ(before.enemiesLeft, 12);
    // A negative time is how the figures say that there is nothing to count down to, both before
    // the start and after the last wave.
    EXPECT_LT(before.secondsToNext, 0) << "no countdown before the battle starts";

    PlayWaves();
    auto last = Measure();
    EXPECT_NEAR(last.secondsToNext, 6, 1e-3) << "the first wave is due 6 s in";
    int removed = 0, releases = 0;
    std::vector<int> aliveAt;
    // 5400 frames, or 90 seconds of battle, in which all ten waves have to come out.
    for (int frame = 0; frame < 90 * 60; ++frame) {
        world->Frame(kDt);
        auto now = Measure();
        if (now.wave != last.wave) {
            SCOPED_TRACE(now.wave);
            ++releases;
            EXPECT_EQ(now.wave, last.wave + 1);
            // The reading from the frame before a release may have at most one frame left on it,
            // and by the check below it may not have run under zero.
            EXPECT_LE(last.secondsToNext, kDt + 1e-4) << "the countdown runs out as the wave comes";
            EXPECT_GE(last.secondsToNext, 0);
        } else if (last.secondsToNext >= 0) {
            EXPECT_LE(now.secondsToNext, last.secondsToNext) << "the countdown only goes down between waves";
        }
        // A release moves an enemy from those to come to those alive, so the sum does not change;
        // it drops only when enemies are removed. Removals made after a reading take effect in the
        // next frame, so the count is raised after this check.
        EXPECT_EQ(now.enemiesLeft, 12 - removed);
        // Half the waves' enemies stay on the field for a frame, the rest are taken at once.
        if (frame % 2 == 0) removed += RemoveEnemies();
        last = now;
    }
    EXPECT_EQ(releases, 10);
    // Enemies removed on the loop's last passes need one more frame to be gone before the final
    // reading.
    world->Frame(kDt);
    last = Measure();
    EXPECT_EQ(last.wave, 10);
    EXPECT_EQ(last.enemiesLeft, 0);
    EXPECT_LT(last.secondsToNext, 0) << "nothing left to count down to";
}

TEST_F(WaveProgressTest, WavesOfSeveralPointsDueAtOneTimeAreOneWaveAndEmptyOnesNone) {
    const std::string runner = R"("template": {"template": "templates/enemies/runner.json"})";
    const std::string text = R"({"objects": [
      {"name": "A", "components": [{"type": "SharedObject"}, {"type": "EnemyWavePoint", "_waves": [
        {"delay": 2, )" + runner + R"(, "count": 1}, {"delay": 3, )" + runner + R"(, "count": 2}]}]},
      {"name": "B", "position": [4, 0, 0], "components": [{"type": "SharedObject"}, {"type": "EnemyWavePoint", "_waves": [
        {"delay": 5, )" + runner + R"(, "count": 1}, {"delay": 1, )" + runner + R"(, "count": 0},
        {"delay": 4, )" + runner + R"(, "count": 3}]}]}]})";
    for (auto& root : Engine::Content::BuildFromText(text, "two-points.scene.json")) Engine::Instantiate(std::move(root));
    world->Frame(kDt);
    progress.Track(*world);
    // Delays add up within a point: A releases at 2 and 2 + 3 = 5, B at 5 and at 5 + 1 + 4 = 10.
    // The empty wave sends nobody, but its one second still pushes back the wave after it.
    EXPECT_EQ(progress.waves(), 3) << "due at 2, 5 (both points) and 10 s; the empty one at 6 s is none, nor counted down to";
    // 1 + 2 from the first point and 1 + 0 + 3 from the second.
    EXPECT_EQ(Measure().enemiesLeft, 7);
    PlayWaves();

    struct Expect { double at; int wave; float next; };
    // At 5.5 s the next wave is 10 - 5.5 = 4.5 s away, since the empty one at 6 s is passed over,
    // and at 6.5 s the wave number is still 2. A next of -1 stands for no countdown.
    std::vector<Expect> table = {{1.0, 0, 1.0f}, {2.5, 1, 2.5f}, {5.5, 2, 4.5f}, {6.5, 2, 3.5f}, {10.5, 3, -1}};
    double t = 0;
    for (const Expect& e : table) {
        SCOPED_TRACE(e.at);
        // The time carries over from row to row, so the rows must be in rising order. A reading
        // can come up to a frame after the row's time, which the 0.05 s tolerance covers.
        for (; t < e.at; t += kDt) world->Frame(kDt);
        auto f = Measure();
        EXPECT_EQ(f.wave, e.wave);
        EXPECT_EQ(f.waves, 3);
        if (e.next < 0) EXPECT_LT(f.secondsToNext, 0);
        else EXPECT_NEAR(f.secondsToNext, e.next, 0.05);
        EXPECT_EQ(f.enemiesLeft, 7) << "every enemy made is still alive";
    }
}

TEST_F(WaveProgressTest, TheBattleScreenShowsTheWaveTheEnemiesLeftAndTheCountdown) {
    ASSERT_TRUE(world->LoadScene("level01"));
    world->Frame(kDt);
    Engine::SceneObject* screen = nullptr;
    for (auto& root : world->roots())
        if (root->name() == "game-screen") screen = root.get();
    ASSERT_NE(screen, nullptr);
    PlayWaves();
    screen->SetActive(true);
    // Looks the label up anew on each call, so it returns what the latest frame has written.
    auto text = [&](const char* path) { return screen->Find(path)->GetComponent<Engine::Text>()->text(); };
    EXPECT_EQ(text("WaveHud/Wave"), "WAVE 0/10");
    EXPECT_EQ(text("WaveHud/EnemiesLeft"), "12 ENEMIES LEFT");
    EXPECT_EQ(text("WaveHud/NextWave"), "NEXT WAVE IN 6");
    // Half a second past the second release, so that rounding in the frame count cannot decide
    // whether that wave is out.
    for (int i = 0; i < static_cast<int>(13.5 / kDt); ++i) world->Frame(kDt);
    EXPECT_EQ(text("WaveHud/Wave"), "WAVE 2/10") << "waves at 6 and 13 s";
    EXPECT_EQ(text("WaveHud/NextWave"), "NEXT WAVE IN 7");
    RemoveEnemies();
    world->Frame(kDt);  // taken away at the end of this frame
    world->Frame(kDt);
    // The two waves released so far sent one enemy each: 12 - 2 = 10.
    EXPECT_EQ(text("WaveHud/EnemiesLeft"), "10 ENEMIES LEFT");
}

}  // namespace
