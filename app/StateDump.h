#pragma once
// The game's state as JSON, written at the end of a run (--dump-state): scene, frame, time, level,
// money, active game states, castle health, the player's weapons, the store (and why it does not
// save, when it does not) and this run's analytics.
#include <filesystem>
#include <string>

namespace Engine {
class World;
}

namespace Spellkeep {

std::string StateDumpJson(const Engine::World& world);
// False, with the reason logged, when the file cannot be written.
bool WriteStateDump(const Engine::World& world, const std::filesystem::path& file);

}  // namespace Spellkeep
