#pragma once
// Shows the level's statistics in the text label on its object; polls every frame and writes the
// text only when it changed (coins still flying in keep it moving on the victory screen). Lines
// longer than _lineLength characters (0: no limit) break, as labels do not wrap by themselves.
#include <cstddef>

#include "engine/content/Reflector.h"
#include "engine/core/Component.h"

namespace Client::Game {

class LevelSummaryLabel : public Engine::Component {
public:
    void Reflect(Engine::Reflector& r) override;

protected:
    void OnUpdate() override;

private:
    int _lineLength = 0;
};

}  // namespace Client::Game
