#pragma once
// The battle state: starts the waves, releases the player, and checks for victory or defeat.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "framework/OrderableEvent.h"
#include "game/services/PlayerNeedWin.h"
#include "game/services/SharedData.h"
#include "game/services/SpawnerPlayCmd.h"

namespace Client::Game {

class Castle;
}
namespace Client {
class SceneAnalytics;
}

namespace Client::Game {

// Every 0.3 s asks whether anyone vetoes the win; a result hands over 1.5 s later and is final.
// The win test comes first; F2 forces a win, F3 a loss (debug).
class Run : public Engine::Component {
public:
    void Reflect(Engine::Reflector& r) override;
    std::string ValidateContent() const override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    Engine::Routine CheckRoutine();
    void ToWin();
    void ToFail();
    // Progress to disk at every level end, win or lose.
    void SaveAtLevelEnd(bool won);

    Engine::Ref<Engine::SceneObject> _winState;
    Engine::Ref<Engine::SceneObject> _failState;
    Tamsel::CustomEvent::OrderableEvent<SpawnerPlayCmd>* _spawnEvent = nullptr;
    Tamsel::CustomEvent::OrderableEvent<PlayerNeedWin>* _playerNeedWinEvent = nullptr;
    Engine::Ref<Engine::SceneObject> _gameScreen;
    Engine::Ref<SharedData> _sharedData;
    Engine::Ref<Castle> _castle;
    Engine::Ref<SceneAnalytics> _sceneAnalytics;
};

}  // namespace Client::Game
