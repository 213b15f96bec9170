/*
 * Settles a level's waves and look as its scene is created. OnCreate gathers the spawn points from
 * all roots and passes them to Apply with the level number. Apply either describes the waves
 * already there or composes new ones, loads their templates and hands them to the points. _plan is
 * filled on every path, and the biome is applied last, from that plan.
 */
#include "game/flow/ComposedLevel.h"

#include "engine/content/Content.h"
#include "engine/content/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/SharedLink.h"
#include "game/battlefield/Biome.h"
#include "game/battlefield/EnemyWavePoint.h"
#include "game/flow/LevelLoadSystem.h"

namespace Client::Game {

namespace {
// Gives one lane per point in the same order; a point without waves keeps an empty lane.
std::vector<std::vector<ComposedWave>> Describe(const std::vector<EnemyWavePoint*>& points) {
    std::vector<std::vector<ComposedWave>> lanes;
    for (EnemyWavePoint* p : points) {
        auto& lane = lanes.emplace_back();
        for (const EnemyWavePoint::Wave& w : p->waves())
            lane.push_back({w.delay, WaveComposer::KindOfTemplate(w.template_.path()), w.count, w.addResistanceProbability});
    }
    return lanes;
}
}  // namespace

void ComposedLevel::OnCreate() {
    std::vector<EnemyWavePoint*> points;
    for (auto& root : Engine::World::Current().roots()) root->GetComponentsInChildren(points);
    auto* levels = SharedLink::GetLink<LevelLoopSystem::LevelLoadSystem>();
    // A scene loaded on its own (a test, the editor) is described as authored.
    Apply(levels ? levels->current() + 1 : 0, levels ? levels->levelCount() : 0, points);
}

void ComposedLevel::Apply(int level, int mapCount, const std::vector<EnemyWavePoint*>& points) {
    // With 10 authored maps, level 10 is described and level 11 is the first composed one.
    if (mapCount <= 0 || level <= mapCount || points.empty()) {
        _plan = WaveComposer::DescribeWaves(level, level - 1, Describe(points));
        return;
    }
    LevelPlan plan = WaveComposer::ComposePlan(level, mapCount, static_cast<int>(points.size()));
    auto lanes = WaveComposer::ComposeWaves(plan, static_cast<int>(points.size()));
    try {
        // Waves are built aside and handed over only once every template has loaded, so a failure
        // halfway leaves all points untouched for Describe to read.
        std::vector<std::vector<EnemyWavePoint::Wave>> waves(lanes.size());
        for (std::size_t i = 0; i < lanes.size(); ++i)
            for (const ComposedWave& c : lanes[i]) {
                EnemyWavePoint::Wave w;
                w.delay = c.delay;
                w.template_ = Engine::TemplateRef(Engine::Content::LoadTemplate(WaveComposer::TemplateOfKind(c.kind)));
                w.count = c.count;
                w.addResistanceProbability = c.addResistanceProbability;
                waves[i].push_back(std::move(w));
            }
        // Relies on ComposeWaves returning at least one lane per point.
        for (std::size_t i = 0; i < points.size(); ++i) points[i]->waves(std::move(waves[i]));
    } catch (const Engine::ContentError& e) {
        Engine::Log::Error("ComposedLevel(level=" + std::to_string(level) + ") keeps the scene's waves: " + e.what());
        _plan = WaveComposer::DescribeWaves(level, level - 1, Describe(points));
        return;
    }
    _plan = std::move(plan);
    const std::string biome = "assets/biomes/" + _plan.biome + ".json";
    // Has its own try because the waves are already in place: a failed look must not undo them or
    // the plan.
    try {
        if (auto* look = Engine::Content::LoadAsset<Biome>(biome))
            look->Dress(Engine::World::Current(), static_cast<unsigned>(level));
    } catch (const Engine::ContentError& e) {
        Engine::Log::Error("ComposedLevel(level=" + std::to_string(level) + ") keeps the map's look: " + e.what());
    }
}

}  // namespace Client::Game
