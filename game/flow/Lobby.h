#pragma once
// The first state of a level: shows the lobby screen until the start control hands over.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "game/services/SharedData.h"
#include "game/progression/PlayerModel.h"

namespace Client::Playerr {
class Player;
}

namespace Client::Game {

class Lobby : public Engine::Component {
public:
    void Reflect(Engine::Reflector& r) override;
    std::string ValidateContent() const override;

    // Bound to the start control. With more than three open elements the roulette chooses the
    // carried ones (without a roulette object, an error is logged and three are drawn and armed as
    // the roulette would); otherwise every open element is armed and the battle starts. Once per
    // activation.
    void ToNextState();

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    Engine::Ref<Engine::SceneObject> _skillsRoulette;
    Engine::Ref<Engine::SceneObject> _runState;
    Engine::Ref<SharedData> _sharedData;
    Engine::Ref<Playerr::PlayerModel> _playerModel;
    Engine::Ref<Playerr::Player> _player;
    Engine::Ref<Engine::SceneObject> _lobbyScreen;
    bool _complete = false;
};

}  // namespace Client::Game
