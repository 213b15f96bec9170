#pragma once
// Read access to the player's level number.

namespace Client::LevelLoopSystem {

class IGameLevel {
public:
    virtual ~IGameLevel() = default;
    // Counted from 0 and never wrapped, also when the scenes start to repeat.
    virtual int current() const = 0;
    // The furthest level play has opened, the saved number: current() too, except while a level
    // already won is played again.
    virtual int reached() const { return current(); }
};

}  // namespace Client::LevelLoopSystem
