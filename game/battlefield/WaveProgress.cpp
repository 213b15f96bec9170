/*
 * Turns the release schedules of several spawn points into one numbering of waves for the whole
 * level, then reads live progress against it. Track must run first: it merges the due times of all
 * points into one sorted list and keeps, per point, which level wave each release belongs to.
 * Measure then combines that fixed table with each point's running counters and the living
 * enemies.
 */
#include "game/battlefield/WaveProgress.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "game/battlefield/Enemy.h"

namespace Client::Game {

void WaveProgress::Track(const Engine::World& world) {
    std::vector<EnemyWavePoint*> points;
    for (auto& root : world.roots())
        if (auto* p = root->GetComponent<EnemyWavePoint>()) points.push_back(p);
    Track(points);
}

void WaveProgress::Track(const std::vector<EnemyWavePoint*>& points) {
    // Due times in whole milliseconds, so that sums of float delays from two points that meet on
    // paper meet here too.
    std::vector<long long> times;
    std::vector<std::vector<long long>> due(points.size());
    for (std::size_t p = 0; p < points.size(); ++p) {
        double at = 0;
        for (const auto& wave : points[p]->waves()) {
            at += wave.delay;
            due[p].push_back(std::llround(at * 1000));
            // An empty wave still moves the clock on for the waves after it, but adds no level
            // wave.
            if (wave.count > 0) times.push_back(due[p].back());
        }
    }
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    _waves = static_cast<int>(times.size());

    _points.clear();
    for (std::size_t p = 0; p < points.size(); ++p) {
        const auto& waves = points[p]->waves();
        Point point;
        point.point.reset(points[p]);
        point.waveOfRelease.assign(waves.size(), -1);
        // The position among the distinct times is the wave's index: with times 2000 and 5000, a
        // release due at 5000 gets 1, which Measure reports as wave 2.
        for (std::size_t i = 0; i < waves.size(); ++i)
            if (waves[i].count > 0)
                point.waveOfRelease[i] = static_cast<int>(std::lower_bound(times.begin(), times.end(), due[p][i]) - times.begin());
        for (const auto& wave : waves) point.enemies += wave.count;
        _points.push_back(std::move(point));
    }
}

WaveProgress::Figures WaveProgress::Measure(const Engine::World& world, double now) const {
    Figures f;
    f.waves = _waves;
    f.enemiesLeft = EnemiesAlive(world);
    double next = -1;
    for (const Point& p : _points) {
        const EnemyWavePoint* point = p.point.get();
        if (!point) continue;
        // Clamped to the tracked table, since the count indexes waveOfRelease below.
        const int released = std::min<int>(point->releasedWaves(), static_cast<int>(p.waveOfRelease.size()));
        // Enemies of this point not yet made: all of them before a run.
        f.enemiesLeft += std::max(0, p.enemies - point->spawnedEnemies());
        // Walks back past empty releases, so one of them coming last does not drop the wave number
        // to 0.
        for (int i = released; i-- > 0;)
            if (p.waveOfRelease[i] >= 0) {
                f.wave = std::max(f.wave, p.waveOfRelease[i] + 1);
                break;
            }
        // The soonest wave with enemies due at any point; the delays of empty waves before it add up.
        double at = point->nextReleaseTime();
        const auto& waves = point->waves();
        std::size_t i = static_cast<std::size_t>(released);
        if (at < 0 || i >= waves.size()) continue;
        // If the next wave is empty and due at 5, and the one after brings enemies with a delay of
        // 3, the time becomes 8.
        while (i < waves.size() && waves[i].count == 0)
            if (++i < waves.size()) at += waves[i].delay;
        if (i < waves.size() && (next < 0 || at < next)) next = at;
    }
    // An overdue wave reads 0, because a negative value means that no wave waits.
    if (next >= 0) f.secondsToNext = static_cast<float>(std::max(0.0, next - now));
    return f;
}

int WaveProgress::EnemiesAlive(const Engine::World& world) {
    int alive = 0;
    for (const Enemy* enemy : world.ActiveComponents<Enemy>()) alive += enemy->state() == Enemy::State::Default;
    return alive;
}

}  // namespace Client::Game
