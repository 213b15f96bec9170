// Every level's spawn points release each wave whole in one frame, on the schedule its delays
// give, in the authored order: the per-frame spawn budget changes nothing for our own levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "support/GameContentTest.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "framework/SharedObject.h"
#include "game/battlefield/Enemy.h"
#include "game/battlefield/EnemyWavePoint.h"
#include "game/flow/LevelLoopSystemConfig.h"
#include "game/services/SpawnerPlayCmd.h"

namespace {

using Client::Game::EnemyWavePoint;

class LevelWavesTest : public QuietGameContentTest {
protected:
    LevelWavesTest() : QuietGameContentTest("sk-level-waves") {}
};

// One release as seen: when (seconds after the start), from which point, how many of which enemy.
struct Release {
    int frame;
    std::size_t point;
    std::string enemy;
    int count;
    bool operator==(const Release&) const = default;
};

TEST_F(LevelWavesTest, EveryWaveOfEveryLevelComesOutWholeOnItsScheduleInOrder) {
    constexpr double kDt = 1.0 / 60;
    auto* config = Engine::Content::LoadAsset<Client::LevelLoopSystem::LevelLoopSystemConfig>("assets/levels.json");
    for (const auto& level : config->levelsName()) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(world->LoadScene(level));
        world->Frame(kDt);
        std::vector<EnemyWavePoint*> points;
        for (auto& root : world->roots())
            if (auto* p = root->GetComponent<EnemyWavePoint>()) points.push_back(p);
        ASSERT_FALSE(points.empty());

        // What the delays say: wave i of a point in the first frame at or after the sum of its delays.
        std::vector<Release> expected;
        for (std::size_t p = 0; p < points.size(); ++p) {
            double at = 0;
            for (const auto& wave : points[p]->waves()) {
                at += wave.delay;
                // The first frame whose time is at or past the due time; a wait of 0 still takes a frame.
                int frame = std::max(static_cast<int>(std::ceil(at / kDt - 1e-6)), 1);
                if (!expected.empty() && expected.back().point == p && frame <= expected.back().frame) frame = expected.back().frame + 1;
                const std::string name = Engine::Content::BuildTemplate(*wave.template_.data())->name();
                expected.push_back({frame, p, name, wave.count});
            }
        }

        auto* injector = points.front()->sceneObject()->GetComponent<SharedObject>();
        injector->GetExternalEvent<Client::SpawnerPlayCmd>().Invoke({});
        std::vector<Release> seen;
        std::set<std::uint64_t> counted;
        const auto nearest = [&](Engine::Vec3 at) {
            std::size_t best = 0;
            for (std::size_t p = 1; p < points.size(); ++p)
                if ((points[p]->transform()->position() - at).magnitude() < (points[best]->transform()->position() - at).magnitude()) best = p;
            return best;
        };
        auto done = [&] {
            for (auto* p : points)
                if (!p->completed()) return false;
            return true;
        };
        for (int frame = 1; !done() && frame < 200 * 60; ++frame) {
            world->Frame(kDt);
            // Enemies released this frame (still at their point), by point and kind, then taken away
            // so that the battle stays small.
            std::map<std::pair<std::size_t, std::string>, int> released;
            for (auto& root : world->roots())
                if (root->GetComponent<Client::Game::Enemy>() && counted.insert(root->id()).second) {
                    ++released[{nearest(root->transform()->position()), root->name()}];
                    Engine::Destroy(root.get());
                }
            for (auto& [key, count] : released) seen.push_back({frame, key.first, key.second, count});
        }
        // Sorted alike: by frame, then point.
        auto order = [](const Release& a, const Release& b) { return std::tie(a.frame, a.point) < std::tie(b.frame, b.point); };
        std::stable_sort(expected.begin(), expected.end(), order);
        std::stable_sort(seen.begin(), seen.end(), order);
        ASSERT_EQ(seen.size(), expected.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(seen[i].point, expected[i].point);
            EXPECT_EQ(seen[i].enemy, expected[i].enemy);
            EXPECT_EQ(seen[i].count, expected[i].count);
            EXPECT_NEAR(seen[i].frame, expected[i].frame, 1) << "game time is kept in float: a due time on a frame edge may fall a frame later";
        }
    }
}

}  // namespace
