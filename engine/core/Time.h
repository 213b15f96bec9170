#pragma once
// Time of the running world: seconds since start at this frame's beginning, and this frame's length.
#include <cstdint>

namespace Engine::Time {
float time();
double timeAsDouble();
float deltaTime();
std::uint64_t frameCount();
// 0 while the game is paused; see World::timeScale.
float timeScale();
void timeScale(float scale);
float unscaledDeltaTime();
double unscaledTime();
}  // namespace Engine::Time
