/*
 * Draws all numbers from one shared Mersenne Twister through Next, which also counts them, so a
 * given seed and order of calls repeats the same results.
 */
#include "engine/core/Random.h"

#include <random>

namespace Engine::Random {

namespace {
struct State {
    std::mt19937 engine{12345u};
    std::uint64_t draws = 0;
};
State& S() {
    static State s;
    return s;
}
std::uint32_t Next() {
    ++S().draws;
    return S().engine();
}
}  // namespace

void Seed(std::uint64_t seed) {
    // Folds the high half into the low one: 0x0000000100000002 seeds with 3.
    S().engine.seed(static_cast<std::uint32_t>(seed ^ (seed >> 32)));
    S().draws = 0;
}

float value() { return static_cast<float>(static_cast<double>(Next()) / 4294967295.0); }

float Range(float min, float max) { return min + (max - min) * value(); }

int Range(int min, int max) {
    if (max <= min) return min;
    // The 64-bit subtraction keeps the widest range from overflowing. Range(-3, 4) has span 7, so
    // a draw of 10 gives 0.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(Next() % span));
}

Vec2 insideUnitCircle() {
    for (;;) {
        Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        // Points outside are redrawn, so the number of draws varies.
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vec3 insideUnitSphere() {
    for (;;) {
        Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

std::uint64_t drawCount() { return S().draws; }

}  // namespace Engine::Random
