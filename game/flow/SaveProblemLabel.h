#pragma once
// Tells the player, in the text label on its object, that progress will not be saved and why (the
// store could not open its file, or the file is read-only); empty while saving works. Polls every
// frame, since a store can give up its file while the game runs.
#include <string>

#include "engine/core/Component.h"

namespace Client::Game {

class SaveProblemLabel : public Engine::Component {
protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void Show(const std::string& problem);

    std::string _shown;
};

}  // namespace Client::Game
