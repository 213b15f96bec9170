/*
 * Sorts frame lengths into two piles and boils them down to one line of text. Level-load frames
 * leave only a count and a maximum, while battle frames are kept one by one. Percentiles read a
 * sorted copy, made at the first query after an Add and reused until the next, so a summary with
 * its four percentiles sorts at most once.
 */
#include "app/FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Spellkeep {

// A soak plays hundreds of thousands of frames: room for them up front keeps the timing loop
// from reallocating under the frames it measures.
FrameTimes::FrameTimes() { _battle.reserve(1 << 20); }

void FrameTimes::Add(std::int64_t micros, bool loadsLevel) {
    if (loadsLevel) {
        ++_loadCount;
        _loadMax = std::max(_loadMax, micros);
        return;
    }
    _battle.push_back(micros);
    _sortedCurrent = false;
}

std::int64_t FrameTimes::BattlePercentile(double percent) const {
    if (_battle.empty()) return 0;
    if (!_sortedCurrent) {
        _sorted = _battle;
        std::sort(_sorted.begin(), _sorted.end());
        _sortedCurrent = true;
    }
    // Ranks count from 1: with 10 frames, p95 gives ceil(9.5) = 10, so index 9, the longest. The
    // clamp turns percent 0 into rank 1, the shortest frame, instead of index -1.
    const double rank = std::ceil(percent / 100.0 * static_cast<double>(_sorted.size()));
    const auto i = static_cast<std::size_t>(std::clamp(rank, 1.0, static_cast<double>(_sorted.size()))) - 1;
    return _sorted[i];
}

std::size_t FrameTimes::OverOneMillisecond() const {
    return static_cast<std::size_t>(std::count_if(_battle.begin(), _battle.end(), [](std::int64_t us) { return us > 1000; }));
}

std::string FrameTimes::SummaryLine() const {
    char line[256];
    std::snprintf(line, sizeof line,
                  "battle frames: median %lld us, p95 %lld us, p99 %lld us, max %lld us (%zu frames, %zu over "
                  "1 ms; %zu level-load frames left out, longest %lld us)",
                  static_cast<long long>(BattlePercentile(50)), static_cast<long long>(BattlePercentile(95)),
                  static_cast<long long>(BattlePercentile(99)), static_cast<long long>(BattlePercentile(100)),
                  _battle.size(), OverOneMillisecond(), _loadCount, static_cast<long long>(_loadMax));
    return line;
}

}  // namespace Spellkeep
