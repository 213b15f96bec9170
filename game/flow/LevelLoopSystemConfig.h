#pragma once
// The level scenes in play order.
#include <string>
#include <vector>

#include "engine/content/Reflector.h"

namespace Client::LevelLoopSystem {

class LevelLoopSystemConfig : public Engine::Asset {
public:
    const std::vector<std::string>& levelsName() const { return _levelsName; }
    void levelsName(std::vector<std::string> value) { _levelsName = std::move(value); }

    // An empty list leaves nothing to load, so it is bad content.
    void Reflect(Engine::Reflector& r) override;

private:
    std::vector<std::string> _levelsName;
};

}  // namespace Client::LevelLoopSystem
