#pragma once
// Shows a first-time explanation card over the battle and stops the battle behind it: the pause
// screen does this, and pieces below the flow reach it through here.
#include "engine/core/SceneObject.h"

namespace Client::Game {

class ICardHost {
public:
    virtual ~ICardHost() = default;
    // Stops the battle behind `card` until it is tapped away; false, and nothing shown, when no
    // battle runs or the battle is already paused.
    virtual bool ShowCard(Engine::SceneObject* card) = 0;
};

}  // namespace Client::Game
