#pragma once
// Shows the defeat tip (DefeatTip) of the level's statistics in the text label on its object; it
// is chosen when the label is shown, which is when the defeat screen opens on a finished battle.
#include "engine/core/Component.h"

namespace Client::Game {

class DefeatTipLabel : public Engine::Component {
protected:
    void OnActivate() override;
};

}  // namespace Client::Game
