#pragma once
// What the built-in player did, level by level: the result, the battle's length, the castle's
// health left, the enemies met, kills by element, shots and hits, coins and upgrades, the coins
// held at the end and the difficulty. Written as JSON for --report and printed as a short table
// after a headless run.
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Spellkeep {

struct LevelRecord {
    int level = 0;  // from 1
    std::string scene;
    std::string result;  // "win", "lose", or empty while the level is still being played
    double time = 0;     // seconds of battle, from its start to its result
    float castleHealth = 0;
    std::map<std::string, int> enemies;  // by kind
    std::map<std::string, int> kills;    // by element of the killing weapon
    int shots = 0, hits = 0;
    int coinsEarned = 0, coinsSpent = 0;
    int upgrades = 0;  // bought in the lobby before the battle
    std::vector<std::string> carried;  // the elements carried into the battle, by slot
    long residentKb = 0;  // the process's resident memory at the result (0 where unknown)
    int coinsBanked = 0;  // coins held when the level ended (after its reward, before the next lobby)
    std::string difficulty = "normal";  // the difficulty setting the level was played at
};

class PlayReport {
public:
    std::vector<LevelRecord>& levels() { return _levels; }
    const std::vector<LevelRecord>& levels() const { return _levels; }
    // Finished levels only: a level cut off by the end of the run is left out.
    int finished() const;
    std::string ToJson() const;
    // Replaces the file whole (never through a link at its name); false with `error` when it cannot.
    bool Write(const std::filesystem::path& file, std::string& error) const;
    void PrintTable(std::FILE* out) const;
    // The process's resident memory now, in kB; 0 where the system does not tell.
    static long ResidentKb();

private:
    std::vector<LevelRecord> _levels;
};

}  // namespace Spellkeep
