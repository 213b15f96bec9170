#pragma once
// A spawn point: when the battle starts it releases its waves, each after its delay, cloning the
// wave's enemy template `count` times at its place and perhaps making each copy resistant; until
// the last wave is out it vetoes the win.
#include <string>
#include <vector>

#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "framework/EventOptions.h"
#include "framework/OrderableEvent.h"
#include "game/services/PlayerNeedWin.h"
#include "game/services/SharedData.h"
#include "game/services/SpawnerPlayCmd.h"

namespace Client::Game {

class EnemyWavePoint : public Engine::Component {
public:
    struct Wave {
        float delay = 0;  // seconds after the previous wave (or the start)
        Engine::TemplateRef template_;
        int count = 0;
        float addResistanceProbability = 0;
        void Reflect(Engine::Reflector& r);
    };

    // Content bounds, far above our levels (authored: at most 8 enemies in a wave, 24 waves and 106
    // enemies in a level; composed: at most 10 in a wave and under 300 in a level by level 50): a
    // larger figure is a broken or hostile file that would only exhaust memory.
    static constexpr int kMaxWaveCount = 1000;
    static constexpr int kMaxEnemiesPerPoint = 10000;
    // Copies made per frame at most: a big wave comes out over several frames instead of stalling
    // one (a thousand at once took 0.2 s). Above every wave of our levels, which stay one frame each.
    static constexpr int kSpawnsPerFrame = 20;

    // Before the default order, so that in one scene load its handlers are in place first.
    int executionOrder() const override { return -100; }

    bool completed() const { return _completed; }
    const std::vector<Wave>& waves() const { return _waves; }
    // Replaces the waves; meant for before the battle, as a run reads them as it goes.
    void waves(std::vector<Wave> value) { _waves = std::move(value); }
    // Progress of the latest run, for the wave counter: waves whose first copy is out, copies made,
    // and the game time the next wave is due (negative when none is waiting).
    int releasedWaves() const { return _releasedWaves; }
    int spawnedEnemies() const { return _spawnedEnemies; }
    double nextReleaseTime() const { return _nextReleaseTime; }
    // Starts another independent run of every wave; the progress above follows the newest run.
    void Play();
    void OnPlay(SpawnerPlayCmd& data, Tamsel::CustomEvent::EventOptions& options);
    void OnPlayerNeedWin(PlayerNeedWin& data, Tamsel::CustomEvent::EventOptions& options);

    void Reflect(Engine::Reflector& r) override;
    // Refuses a point that would release more than kMaxEnemiesPerPoint enemies in all.
    std::string ValidateContent() const override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    using PlayEvent = Tamsel::CustomEvent::OrderableEvent<SpawnerPlayCmd>;
    using NeedWinEvent = Tamsel::CustomEvent::OrderableEvent<PlayerNeedWin>;
    Engine::Routine SpawnProcess();
    void MakeResistant(Engine::SceneObject& copy);

    std::vector<Wave> _waves;
    Engine::Ref<SharedData> _sharedData;
    PlayEvent* _playSpawnEvent = nullptr;
    NeedWinEvent* _playerNeedWinEvent = nullptr;
    bool _completed = false;
    int _releasedWaves = 0;
    int _spawnedEnemies = 0;
    double _nextReleaseTime = -1;
    int _run = 0;  // which run the progress belongs to
};

}  // namespace Client::Game
