#pragma once
// Mirrors the battle's layout for the left-handed setting: the weapon slots in reverse order and
// the hand on the left. Follows the setting every frame, so a change shows at once.
#include "engine/core/Component.h"

namespace Client::Game {

class LeftHandedLayout : public Engine::Component {
protected:
    void OnUpdate() override;

private:
    int _applied = -1;  // the mirroring last applied, -1 before the first
};

}  // namespace Client::Game
