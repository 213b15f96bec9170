#pragma once
// Read access to the player's level number.

namespace Client::LevelLoopSystem {

class IGameLevel {
public:
    virtual ~IGameLevel() = default;
    // Counted from 0 and never wrapped, also when the scenes start to repeat.
    virtual int current() const = 0;
};

}  // namespace Client::LevelLoopSystem
