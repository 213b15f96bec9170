#pragma once
// Composes the levels past the authored ones from their level number alone: a plan (difficulty
// budget, boss, biome, kinds, resistance) and from it the waves of each spawn point. Pure functions
// of the number: the same level always brings the same waves, on every machine.
#include <string>
#include <vector>

namespace Client::Game {

struct LevelPlan {
    struct Group {
        std::string kind;
        int count = 0;
        bool operator==(const Group&) const = default;
    };
    int level = 0;           // as players count it, from 1
    int budget = 0;          // threat points the waves spend (see EnemyCost)
    bool boss = false;
    std::string biome;       // names assets/biomes/NAME.json
    std::vector<std::string> kinds;  // enemy kinds (templates/enemies/KIND.json) in first-appearance order
    float resistantShare = 0;        // chance per enemy (bosses aside) of taking one element only
    int map = 0;             // index into the level list: the scene the level is played on
    bool composed = false;   // false: an authored level, described from its scene
    std::vector<Group> groups;  // a composed level's enemies in release order, the boss aside
};

struct ComposedWave {
    float delay = 0;  // after the previous wave of the same spawn point
    std::string kind;
    int count = 0;
    float addResistanceProbability = 0;
    bool operator==(const ComposedWave&) const = default;
};

namespace WaveComposer {

// The boss kind; one comes on every fifth level.
inline constexpr const char* kBossKind = "warlord";
// Biomes the composed levels cycle through; authored levels are all "day".
inline const std::vector<std::string>& Biomes() {
    static const std::vector<std::string> names{"dusk", "snow", "autumn", "night", "day"};
    return names;
}

// Threat points of one enemy of `kind`, roughly its health and blow against the player's weapons;
// 0 for a kind the composer does not know.
int EnemyCost(const std::string& kind);
// "templates/enemies/runner.json" -> "runner"; empty for any other path.
std::string KindOfTemplate(const std::string& templatePath);
std::string TemplateOfKind(const std::string& kind);

// Budget of a composed level: rises with every level and faster later on.
int Budget(int level);
float ResistantShare(int level);

// The plan of level `level` (counted from 1, past the authored ones) on a list of `mapCount` scenes,
// whose map has `lanes` spawn points: spawn points apart split the player's aim, so on a wider map
// each enemy counts for more and the same budget buys fewer.
LevelPlan ComposePlan(int level, int mapCount, int lanes = 1);
// What one budget point buys on a map of `lanes` spawn points, against a map of one.
float LaneSpend(int lanes);
// What one budget point buys on map `map` (an index into the ten maps; 1 for any other), beside
// LaneSpend: how hard each map's ground is to hold.
float MapSpend(int map);
// The waves of each of `lanes` spawn points (at least 1) for a composed plan (made for as many).
std::vector<std::vector<ComposedWave>> ComposeWaves(const LevelPlan& plan, int lanes);
// Describes authored waves with the same measures, so that the budget reads alike on every level.
LevelPlan DescribeWaves(int level, int map, const std::vector<std::vector<ComposedWave>>& lanes);
// Threat points of a set of waves (what a plan's budget buys).
int WavesCost(const std::vector<std::vector<ComposedWave>>& lanes);

}  // namespace WaveComposer

}  // namespace Client::Game
