// A steady battle allocates nothing frame by frame: every allocation of this program is counted
// (operator new is replaced here, in this test program only), frame by frame, through a level-10
// battle the player defends, from its second second on (spawning, dying and new labels may allocate).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "game/battlefield/Enemy.h"
#include "support/HeadlessBattle.h"
#include "support/CountingNew.h"


namespace {

// Allocations in each frame of `seconds` of the battle after its first second, and the most
// enemies alive at once meanwhile.
struct Watched {
    std::vector<std::uint64_t> counts;
    std::size_t mostEnemies = 0;
};
Watched AllocationsPerFrame(const char* scene, double seconds) {
    const double start = 1.5;  // the battle starts at 0.5 s
    HeadlessBattle battle(scene, HeadlessBattle::DefendingPlayer(start + seconds), "steady-battle");
    const auto& enemies = battle.world().ActiveComponents<Client::Game::Enemy>();
    Watched w;
    if (!battle.RunUntil(start)) return w;
    for (int guard = 0; battle.world().time() < start + seconds && guard < 60 * 600; ++guard) {
        const std::uint64_t before = CountingNew::allocations.load();
        battle.Frame();
        w.counts.push_back(CountingNew::allocations.load() - before);
        w.mostEnemies = std::max(w.mostEnemies, enemies.size());
    }
    return w;
}

TEST(SteadyBattleAllocationTest, ALevel10BattleAllocatesOnlyInTheFramesThatSpawnKillOrLabel) {
    Watched w = AllocationsPerFrame("level10", 40);
    ASSERT_EQ(w.counts.size(), 2400u);
    EXPECT_GE(w.mostEnemies, 5u) << "a battle with enemies in it";
    std::vector<std::uint64_t> sorted = w.counts;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted[sorted.size() / 2], 0u) << "median";
    // Spawns, deaths and damage labels come in about one frame in ten of this battle; a per-frame
    // allocation anywhere shows up in all of them.
    const auto allocating = std::count_if(w.counts.begin(), w.counts.end(), [](std::uint64_t n) { return n > 0; });
    EXPECT_LT(allocating, static_cast<long>(w.counts.size() / 5));
}

}  // namespace
