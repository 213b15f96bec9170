#pragma once
// How hard the battles are: Easy, Normal or Hard, stored as text under "settings.difficulty" and
// changed between battles. Each level scales enemy health, speed and blow when an enemy is made, and
// the victory's coins. Scaling multiplies, so it stacks with any other change of speed or health.
#include <string>

namespace Client {

class Difficulty {
public:
    enum class Level { Easy, Normal, Hard };
    struct Factors {
        float health;
        float speed;
        float coins;
        float blow;  // what each strike of an enemy takes off the door
    };
    static constexpr const char* kStoreKey = "settings.difficulty";

    // The stored choice; missing means Normal. A stored value that is none of the three names is
    // logged, kept under "settings.difficulty.bad" and replaced by Normal.
    static Level Current();
    // Stores and flushes.
    static void Set(Level level);
    // Easy, Normal, Hard, then Easy again.
    static void Cycle();

    static const char* Name(Level level);  // "easy", "normal", "hard"
    static bool FromName(const std::string& name, Level& level);
    static Factors FactorsOf(Level level);
    static Factors CurrentFactors() { return FactorsOf(Current()); }
    // A coin reward at the current difficulty, rounded, never below 0.
    static int Coins(int reward);
    // What the settings row shows, e.g. "Difficulty: Hard".
    static std::string Label();
};

}  // namespace Client
