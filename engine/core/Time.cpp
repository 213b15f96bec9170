/*
 * Each call goes to the world that is current at that moment, so one must exist first. time()
 * narrows the double clock to float; timeAsDouble() keeps its full precision in long runs.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace Engine::Time {
float time() { return static_cast<float>(World::Current().time()); }
double timeAsDouble() { return World::Current().time(); }
float deltaTime() { return World::Current().deltaTime(); }
std::uint64_t frameCount() { return World::Current().frameCount(); }
float timeScale() { return World::Current().timeScale(); }
void timeScale(float scale) { World::Current().timeScale(scale); }
float unscaledDeltaTime() { return World::Current().unscaledDeltaTime(); }
double unscaledTime() { return World::Current().unscaledTime(); }
}  // namespace Engine::Time
