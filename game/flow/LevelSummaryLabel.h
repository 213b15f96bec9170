#pragma once
// Shows the level's statistics in the text label on its object; polls every frame and writes the
// text only when it changed (coins still flying in keep it moving on the victory screen).
#include "engine/core/Component.h"

namespace Client::Game {

class LevelSummaryLabel : public Engine::Component {
protected:
    void OnUpdate() override;
};

}  // namespace Client::Game
