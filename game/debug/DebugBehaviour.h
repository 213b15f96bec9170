#pragma once
// The coin cheat: while F1 is held, 10 coins go into the wallet every frame; they are saved like
// any others.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/progression/Money.h"

namespace Client::Debugg {

class DebugBehaviour : public Engine::Component {
public:
    static constexpr int kCoinsPerFrame = 10;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    Engine::Ref<Money> _money;
};

}  // namespace Client::Debugg
