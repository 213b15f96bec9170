#pragma once
// The process's seedable random numbers.
#include <cstdint>

#include "engine/core/Math.h"

namespace Engine::Random {
void Seed(std::uint64_t seed);
float value();                   // [0, 1], both ends included
float Range(float min, float max);  // [min, max]
int Range(int min, int max);     // [min, max); min when max <= min
Vec2 insideUnitCircle();
Vec3 insideUnitSphere();
// How many numbers have been drawn since the last seed (tests count draws).
std::uint64_t drawCount();
}  // namespace Engine::Random
