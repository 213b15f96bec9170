#pragma once
// The on-screen weapon swap: a full-screen debug window listing every weapon of every element;
// a button puts that weapon in place of the player's last one. Hidden until its key is pressed
// (and again by "Close" or the key).
#include <string>

#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/debugui/DebugUi.h"
#include "framework/ClickEvent.h"
#include "framework/EventOptions.h"
#include "framework/OrderableEvent.h"
#include "game/debug/SampleGuiWindow.h"
#include "game/progression/PlayerModel.h"

namespace Client::Playerr {
class Player;
}

namespace Client::Debugg {

class GameDebugWindow : public Engine::Component {
public:
    bool isShow() const { return _isShow; }
    void Reflect(Engine::Reflector& r) override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnUpdate() override;
    void OnDeactivate() override;

private:
    void OnDebugPass();
    void Draw();
    // Joined so that a click name could open the window; none does yet.
    void OnClick(Tamsel::ClickEvent& click, Tamsel::CustomEvent::EventOptions& options);

    SampleGuiWindow _window;
    Engine::Ref<Playerr::PlayerModel> _playerModel;
    Engine::Ref<Playerr::Player> _player;
    Tamsel::CustomEvent::OrderableEvent<Tamsel::ClickEvent>* _clickEvent = nullptr;
    bool _isShow = false;
    std::string _showKey = "F4";
    Engine::DebugUi::WindowId _debugPass = 0;
};

}  // namespace Client::Debugg
