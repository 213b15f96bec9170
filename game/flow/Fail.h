#pragma once
// The defeat state: shows the defeat screen and reloads the level on "fail.retry".
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "framework/ClickEvent.h"
#include "framework/OrderableEvent.h"
#include "game/flow/ILevelLoader.h"

namespace Client::Game {

class Fail : public Engine::Component {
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
};

}  // namespace Client::Game
