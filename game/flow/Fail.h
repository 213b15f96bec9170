#pragma once
// The defeat state: shows the defeat screen, pays for the enemies killed in the lost battle (so a
// wall of defeats still buys upgrades) and reloads the level on "fail.retry".
#include "engine/core/Component.h"
#include "engine/core/Saturating.h"
#include "engine/core/SceneObject.h"
#include "framework/ClickEvent.h"
#include "framework/OrderableEvent.h"
#include "game/services/ILevelLoader.h"
#include "game/progression/Money.h"

namespace Client::Game {

class Fail : public Engine::Component {
public:
    static constexpr int kCoinsPerKill = 3;
    // The coins a defeat pays for `kills` enemies, before the coin upgrade.
    static int DefeatPay(int kills) { return kills > 0 ? Engine::SaturatingMul(kills, kCoinsPerKill) : 0; }

protected:
    void OnCreate() override;
    // The click handler is on only while the state is active.
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void OnClick(Tamsel::ClickEvent& click, Tamsel::CustomEvent::EventOptions& options);

    Engine::Ref<Engine::SceneObject> _failScreen;
    Tamsel::CustomEvent::OrderableEvent<Tamsel::ClickEvent>* _clickEvent = nullptr;
    LevelLoopSystem::ILevelLoader* _levelLoader = nullptr;
    Engine::Ref<Money> _money;
};

}  // namespace Client::Game
