#pragma once
// Sits in every level scene. On a level past the authored list it replaces the scene's waves with
// the ones composed from the level number and dresses the map in the level's biome; on an
// authored level it only describes the scene's own waves. Either way it holds the level's plan.
#include <vector>

#include "engine/core/Component.h"
#include "game/battlefield/WaveComposer.h"

namespace Client::Game {

class EnemyWavePoint;

class ComposedLevel : public Engine::Component {
public:
    // Before the spawn points (-100), so their waves are in place whatever they do at creation.
    int executionOrder() const override { return -200; }

    const LevelPlan& plan() const { return _plan; }

    // Composes level `level` (from 1) over the given spawn points, or describes their waves when the
    // level is one of the `mapCount` authored ones. Content that cannot be loaded is logged and
    // leaves the scene's own waves or look.
    void Apply(int level, int mapCount, const std::vector<EnemyWavePoint*>& points);

protected:
    void OnCreate() override;

private:
    LevelPlan _plan;
};

}  // namespace Client::Game
