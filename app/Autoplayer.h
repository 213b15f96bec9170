#pragma once
// Plays the game by itself for headless runs (--autoplay): starts each level, fires and sweeps the
// view in battle, switches weapons now and then, and moves on after a victory or a defeat. It only
// feeds the pointer, like a player's finger.
#include <string>

#include "engine/core/Math.h"
#include "engine/input/InputDriver.h"

namespace Spellkeep {

class Autoplayer : public Engine::InputDriver {
public:
    void Poll(Engine::World& world) override;

private:
    bool Click(Engine::World& world, const std::string& path);
    bool Visible(Engine::World& world, const char* path) const;

    enum class Phase { Idle, Release };
    Phase _phase = Phase::Idle;
    std::string _screen;        // the screen seen last frame
    double _screenSince = 0;    // when it appeared
    bool _holding = false;
    double _nextSwitch = 0;
    int _slot = 0;
};

}  // namespace Spellkeep
