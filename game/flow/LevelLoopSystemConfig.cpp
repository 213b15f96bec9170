/*
 * Reads the level scene names from content and rejects an empty list, for which ValidateLevel has
 * no index.
 */
#include "game/flow/LevelLoopSystemConfig.h"

namespace Client::LevelLoopSystem {

void LevelLoopSystemConfig::Reflect(Engine::Reflector& r) {
    Engine::Field(r, "_levelsName", _levelsName, [](const std::vector<std::string>& v) { return !v.empty(); },
                  "a list of at least one level scene name");
}

}  // namespace Client::LevelLoopSystem
