#pragma once
// Puts the castle upgrades bought in the lobby on the castle of this battle: a door with more health
// at the start, and repair: once no blow has landed for a few seconds, the door mends a share of its
// health each second (never a fallen door). Sits next to the Castle on its object.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/battlefield/Castle.h"

namespace Client::Game {

class CastleUpgradeEffects : public Engine::Component {
protected:
    void OnActivate() override;
    void OnUpdate() override;

private:
    Engine::Ref<Castle> _castle;
    int _blowsSeen = 0;
    double _lastBlow = 0;
    float _mended = 0;  // health points owed to the door, below one whole point
};

}  // namespace Client::Game
