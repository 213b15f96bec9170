/*
 * Carries one battle from activation to its result. OnCreate looks up the events and scene links,
 * OnActivate shows the battle screen, starts the waves and launches CheckRoutine, which polls
 * until the battle is decided and then calls ToWin or ToFail. Both switch this object off, switch
 * the result state on and save last, because the save has to include what the result state sets
 * up.
 */
#include "game/flow/Run.h"

#include <algorithm>

#include "engine/content/Reflector.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "framework/SharedObject.h"
#include "game/battlefield/Castle.h"
#include "game/battlefield/WaveProgress.h"
#include "framework/SharedLink.h"
#include "game/services/GameSounds.h"
#include "game/services/IGameLevel.h"
#include "game/flow/LevelLoadSystem.h"
#include "game/flow/LevelStars.h"
#include "game/services/LevelStatistics.h"
#include "game/flow/NamedScreen.h"
#include "game/flow/ProgressSave.h"
#include "game/flow/SceneAnalytics.h"

namespace Client::Game {

void Run::Reflect(Engine::Reflector& r) {
    Engine::Field(r, "_winState", _winState);
    Engine::Field(r, "_failState", _failState);
}

std::string Run::ValidateContent() const {
    return _winState && _failState ? std::string() : std::string("a _winState and a _failState object");
}

void Run::OnCreate() {
    auto* injector = sceneObject()->GetComponentInParent<SharedObject>();
    if (!injector) {
        Engine::Log::Error("Run(notFound=SharedObject)");
        return;
    }
    _spawnEvent = &injector->GetExternalEvent<SpawnerPlayCmd>();
    _playerNeedWinEvent = &injector->GetExternalEvent<PlayerNeedWin>();
    _gameScreen = NamedScreen(*injector, "game-screen", "Run");
    _sharedData = injector->GetExternalLink<SharedData>();
    _castle = injector->GetExternalLink<Castle>();
    _sceneAnalytics = injector->GetExternalLink<SceneAnalytics>();
}

void Run::OnActivate() {
    ShowScreen(_gameScreen, true);
    if (_spawnEvent) _spawnEvent->Invoke(SpawnerPlayCmd{});
    if (_sharedData) _sharedData->playerNeedIdle = false;
    StartRoutine(CheckRoutine());
    if (_sceneAnalytics) _sceneAnalytics->LevelStart();
    if (auto* stats = LevelStatistics::Current()) stats->BattleStarted();
    GameSounds::EnemiesAlive(0);
    GameSounds::Music(GameSounds::kMusicBattle);
}

void Run::OnDeactivate() {
    // Undoes OnActivate, so the player is told to idle whenever no battle is active.
    if (_sharedData) _sharedData->playerNeedIdle = true;
    ShowScreen(_gameScreen, false);
}

Engine::Routine Run::CheckRoutine() {
    auto& input = Engine::Input::Get();
    for (;;) {
        // Waiting comes before the first test, so the waves have a moment to start before anyone
        // is asked about a win. A win found on the first pass is acted on about 1.8 s after
        // activation: 0.3 s here plus the 1.5 s delay.
        co_await Engine::WaitSeconds{0.3f};
        GameSounds::EnemiesAlive(Client::Game::WaveProgress::EnemiesAlive(Engine::World::Current()));
        // Starts as true and is passed by reference, so a listener vetoes the win by clearing it;
        // if nobody does, the battle is won.
        PlayerNeedWin needWin{true};
        if (_playerNeedWinEvent) _playerNeedWinEvent->InvokeRef(needWin);
        if (needWin.value || input.keyHeld("F2")) {
            // The castle is not looked at again during this delay, so its fall now cannot turn the
            // win into a loss.
            co_await Engine::WaitSeconds{1.5f};
            ToWin();
            co_return;
        }
        // Without a castle object this test never reports a defeat.
        bool castleDown = _castle && _castle->health().isZero();
        if (castleDown || input.keyHeld("F3")) {
            co_await Engine::WaitSeconds{1.5f};
            ToFail();
            co_return;
        }
    }
}

void Run::ToWin() {
    // Switching off first lets OnDeactivate hide the battle screen before the result state
    // appears.
    sceneObject()->SetActive(false);
    if (_winState) _winState->SetActive(true);
    if (_sceneAnalytics) _sceneAnalytics->LevelFinish(true);
    if (auto* level = SharedLink::GetLink<LevelLoopSystem::IGameLevel>())
        LevelStars::RecordWin(level->current(), _castle ? _castle->health().normalized() : 0);
    SaveAtLevelEnd(true);
}

void Run::ToFail() {
    sceneObject()->SetActive(false);
    if (_failState) _failState->SetActive(true);
    if (_sceneAnalytics) _sceneAnalytics->LevelFinish(false);
    SaveAtLevelEnd(false);
}

void Run::SaveAtLevelEnd(bool won) {
    if (auto* stats = LevelStatistics::Current()) stats->BattleEnded();
    // The result state has set the experience and started the reward by now. A win already counts
    // as the next level, so a crash before "win.next" does not replay the level just won.
    auto* level = SharedLink::GetLink<LevelLoopSystem::IGameLevel>();
    // Stays empty without a level object, and the save then leaves the stored number alone. With 7
    // reached, winning a replay of level 3 compares 7 with the level after 3 and keeps 7; a loss
    // stores the number reached unchanged.
    std::optional<int> number;
    // A replay of a won level leaves the number reached where it is.
    if (level)
        number = won ? std::max(level->reached(), LevelLoopSystem::LevelLoadSystem::NextLevel(level->current()))
                     : level->reached();
    ProgressSave::Save(number);
}

}  // namespace Client::Game
