#pragma once
// Loads the current level's scene again, or advances to the next level.

namespace Client::LevelLoopSystem {

class ILevelLoader {
public:
    virtual ~ILevelLoader() = default;
    virtual void LoadNext() = 0;
    virtual void Reload() = 0;
};

}  // namespace Client::LevelLoopSystem
