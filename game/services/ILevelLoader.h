#pragma once
// Loads the current level's scene again, advances to the next level, or replays a won one.

namespace Client::LevelLoopSystem {

class ILevelLoader {
public:
    virtual ~ILevelLoader() = default;
    virtual void LoadNext() = 0;
    virtual void Reload() = 0;
    // Plays `level` again, a level already won (or the one reached); false, and nothing loaded, for
    // any other number. The saved progress stays where it is.
    virtual bool Replay(int level) = 0;
};

}  // namespace Client::LevelLoopSystem
