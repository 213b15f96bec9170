#pragma once
// Keeps the level number, maps it onto the level list and loads that scene.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/services/IGameLevel.h"
#include "game/services/ILevelLoader.h"
#include "game/flow/LevelLoopSystemConfig.h"

namespace Client::LevelLoopSystem {

// The listed levels are played once; the numbers past the list are composed levels (ComposedLevel)
// played on every map of the list in turn.
class LevelLoadSystem : public Engine::Component, public IGameLevel, public ILevelLoader {
public:
    void Init(LevelLoopSystemConfig* config) { _levelConfig = config; }
    void LoadNextLevel() { LoadNext(); }
    void ReloadLevel() { Reload(); }

    // Far beyond any real progress; a saved number past it is damaged, and the count stops there.
    static constexpr int kMaxLevel = 1000000;

    // The level being played: the one reached, or the won level being replayed.
    int current() const override { return _replayLevel >= 0 ? _replayLevel : _currentLevel; }
    int reached() const override { return _currentLevel; }
    bool replaying() const { return _replayLevel >= 0; }
    // The number after `level`; it stays at kMaxLevel once there, so a win at the cap saves a number
    // the next start accepts.
    static int NextLevel(int level);
    // Saves the new number right after asking for its scene. A next level that cannot be loaded
    // keeps (and saves) the number of the last one, so the player is never stuck on a broken level.
    // After a replay the next level is the one reached, whose number has not moved.
    void LoadNext() override;
    void Reload() override;
    bool Replay(int level) override;

    // Index into a list of `count` names for level number `lvl`: past the list's end the numbers
    // cycle over all of it.
    static int ValidateLevel(int lvl, int count);
    // How many levels the list authors; the later ones are composed.
    int levelCount() const { return _levelConfig ? static_cast<int>(_levelConfig->levelsName().size()) : 0; }

protected:
    // Reads "level" now; the list is assigned afterwards and only needed for a load.
    void OnCreate() override;
    void OnDestroyed() override;

private:
    void SaveLevel();
    // False when the scene cannot be loaded: the error screen is then shown over the current one.
    bool LoadLevel(int id);
    void ShowLoadError(int id, const std::string& scene);

    Engine::Ref<LevelLoopSystemConfig> _levelConfig;
    int _currentLevel = 0;  // the level reached, saved under "level"
    int _replayLevel = -1;  // a won level played again, else -1
    bool _anyLoaded = false;  // a level scene has loaded in this process
};

}  // namespace Client::LevelLoopSystem
