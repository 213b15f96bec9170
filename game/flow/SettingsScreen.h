#pragma once
// The settings screen: one button per setting, each click moves that setting to its next value
// ("settings.music-volume", ... by the setting's store key after "settings."), and each button's
// Label child shows the current value.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "framework/ClickEvent.h"
#include "framework/OrderableEvent.h"

namespace Client::Game {

class SettingsScreen : public Engine::Component {
protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    // Labels follow the settings while the screen is up.
    void OnUpdate() override;

private:
    void OnClick(Tamsel::ClickEvent& click, Tamsel::CustomEvent::EventOptions& options);
    bool BattleRunning() const;

    Tamsel::CustomEvent::OrderableEvent<Tamsel::ClickEvent>* _clickEvent = nullptr;
    Engine::Ref<Engine::Component> _run;
};

}  // namespace Client::Game
