#pragma once
// Wall-clock lengths of a headless run's frames, in microseconds: the frames that load a level
// apart from the battle frames, whose spread (median, p95, p99, max) the run's summary prints.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/FrameSystem.h"

namespace Spellkeep {

// Counts the scenes swapped in, so that a frame that loaded a level can be told apart whichever
// step asked for the load.
class SceneSwapCounter : public Engine::FrameSystem {
public:
    int swaps() const { return _swaps; }
    void SceneLoaded(Engine::World&) override { ++_swaps; }

private:
    int _swaps = 0;
};

class FrameTimes {
public:
    FrameTimes();
    void Add(std::int64_t micros, bool loadsLevel);
    std::size_t battleFrames() const { return _battle.size(); }
    std::size_t loadFrames() const { return _loadCount; }
    // Nearest-rank percentile (0-100) of the battle frames; 0 without any.
    std::int64_t BattlePercentile(double percent) const;
    std::size_t OverOneMillisecond() const;
    // "battle frames: median X us, p95 X us, p99 X us, max X us (N frames, K over 1 ms; M
    // level-load frames left out, longest X us)".
    std::string SummaryLine() const;

private:
    std::vector<std::int64_t> _battle;
    mutable std::vector<std::int64_t> _sorted;
    mutable bool _sortedCurrent = true;
    std::size_t _loadCount = 0;
    std::int64_t _loadMax = 0;
};

}  // namespace Spellkeep
