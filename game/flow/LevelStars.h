#pragma once
// Stars earned on each level: 1 for a win, 2 with the castle at half its health or more, 3 at nine
// tenths or more. Each level's best is stored under "stars.<level>" (the level number counted from 0).
#include <map>

namespace Client {

class LevelStars {
public:
    static constexpr float kTwoStars = 0.5f;
    static constexpr float kThreeStars = 0.9f;

    // The stars of a win that left `castleHealth` (0..1) of the castle.
    static int ForWin(float castleHealth);
    // The best stored for `level`, 0 when none. A stored value outside 1..3 is logged, kept under
    // "stars.<level>.bad" and dropped.
    static int Get(int level);
    // Stores the stars of this win unless the level already holds more; returns the level's best.
    static int RecordWin(int level, float castleHealth);
    // Every level with stars stored, by level number.
    static std::map<int, int> All();
};

}  // namespace Client
