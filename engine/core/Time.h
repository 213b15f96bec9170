#pragma once
// Time of the running world: seconds since start at this frame's beginning, and this frame's length.
#include <cstdint>

namespace Engine::Time {
float time();
double timeAsDouble();
float deltaTime();
std::uint64_t frameCount();
}  // namespace Engine::Time
