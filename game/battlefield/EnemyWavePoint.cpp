/*
 * Releases waves of enemy copies from one spot and holds back the win until a run has got through
 * its waves. Creation fetches the two events and the shared data from the object's injector, and
 * activation subscribes to both events. A play event then starts a routine that waits out each
 * wave's delay and clones its template over one or more frames. Runs may overlap, so each
 * remembers its own number and only the newest writes the progress counters.
 */
#include "game/battlefield/EnemyWavePoint.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Content.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "framework/SharedObject.h"
#include "game/battlefield/Enemy.h"
#include "game/progression/SkillModel.h"

namespace Client::Game {

using Engine::Field;

void EnemyWavePoint::Wave::Reflect(Engine::Reflector& r) {
    Field(r, "delay", delay, [](float v) { return v >= 0 && std::isfinite(v); }, "a delay of 0 or more seconds");
    Field(r, "template", template_);
    Field(r, "count", count, [](int v) { return v >= 0 && v <= kMaxWaveCount; }, "a count from 0 to 1000");
    Field(r, "addResistanceProbability", addResistanceProbability, [](float v) { return v >= 0 && v <= 1; },
          "a probability from 0 to 1");
}

void EnemyWavePoint::Reflect(Engine::Reflector& r) { Field(r, "_waves", _waves); }

std::string EnemyWavePoint::ValidateContent() const {
    long long total = 0;  // each count is bounded, their number only by the file's size
    for (const Wave& wave : _waves) total += wave.count;
    // Ten waves of 1000 copies just pass; one copy more and the point is refused.
    if (total > kMaxEnemiesPerPoint)
        return "waves of at most 10000 enemies in all, got " + std::to_string(total);
    return {};
}

void EnemyWavePoint::OnCreate() {
    auto* injector = sceneObject()->GetComponent<SharedObject>();
    // An injector is added when the object has none, because activation uses both event pointers
    // without a null check.
    if (!injector) injector = sceneObject()->AddComponent<SharedObject>();
    _playSpawnEvent = &injector->GetExternalEvent<SpawnerPlayCmd>();
    _playerNeedWinEvent = &injector->GetExternalEvent<PlayerNeedWin>();
    _sharedData.reset(injector->GetExternalLink<SharedData>());
}

void EnemyWavePoint::OnActivate() {
    // A point that is switched on again vetoes the win anew until a run finishes.
    _completed = false;
    _playSpawnEvent->Add(PlayEvent::Action::Make(this, &EnemyWavePoint::OnPlay), 100);
    _playerNeedWinEvent->Add(NeedWinEvent::Action::Make(this, &EnemyWavePoint::OnPlayerNeedWin), 100);
}

void EnemyWavePoint::OnDeactivate() {
    _playerNeedWinEvent->Del(NeedWinEvent::Action::Make(this, &EnemyWavePoint::OnPlayerNeedWin), 100);
    _playSpawnEvent->Del(PlayEvent::Action::Make(this, &EnemyWavePoint::OnPlay), 100);
}

void EnemyWavePoint::OnPlay(SpawnerPlayCmd&, Tamsel::CustomEvent::EventOptions&) { Play(); }

void EnemyWavePoint::Play() {
    // Raising the number first stops older routines from touching the progress reset below, though
    // they go on spawning.
    ++_run;
    _releasedWaves = 0;
    _spawnedEnemies = 0;
    _nextReleaseTime = -1;
    StartRoutine(SpawnProcess());
}

void EnemyWavePoint::OnPlayerNeedWin(PlayerNeedWin& data, Tamsel::CustomEvent::EventOptions& options) {
    // Only the end of a run sets this flag, so a point that was never played vetoes too.
    if (_completed) return;
    data.value = false;
    options.needBreak = true;
}

Engine::Routine EnemyWavePoint::SpawnProcess() {
    // Read once, so every copy of this run appears where the point stood when the routine began.
    const Engine::Vec3 position = transform()->position();
    const Engine::Quat rotation = transform()->rotation();
    const int run = _run;
    double waveStart = Engine::Time::timeAsDouble();
    for (std::size_t i = 0; i < _waves.size(); ++i) {
        // Each delay counts from the previous wave's first copy, so a wave spread over frames
        // does not push the later ones back.
        const float spent = static_cast<float>(Engine::Time::timeAsDouble() - waveStart);
        // If the previous wave took 0.2 s to come out, a delay of 5 s leaves 4.8 s to wait; a
        // delay already used up gives 0.
        const float wait = std::max(0.0f, _waves[i].delay - spent);
        if (run == _run) _nextReleaseTime = Engine::Time::timeAsDouble() + wait;
        co_await Engine::WaitSeconds{wait};
        waveStart = Engine::Time::timeAsDouble();
        if (run == _run) ++_releasedWaves;
        // This reference is held across the frame waits below, so the wave list must not be
        // replaced during a run.
        const Wave& wave = _waves[i];
        for (int n = 0; n < wave.count; ++n) {
            // A wave of 45 pauses before copies 20 and 40, counted from 0, and so takes three
            // frames.
            if (n > 0 && n % kSpawnsPerFrame == 0) co_await Engine::WaitFrame{};
            Engine::SceneObject* copy = wave.template_ ? Engine::Instantiate(wave.template_, position, rotation) : nullptr;
            if (run == _run) ++_spawnedEnemies;
            if (auto* enemy = copy ? copy->GetComponent<Enemy>() : nullptr) enemy->templatePath(wave.template_.path());
            float draw = Engine::Random::value();
            if (copy && draw < wave.addResistanceProbability) MakeResistant(*copy);
        }
    }
    if (run == _run) _nextReleaseTime = -1;
    _completed = true;
}

void EnemyWavePoint::MakeResistant(Engine::SceneObject& copy) {
    auto* enemy = copy.GetComponent<Enemy>();
    if (!enemy) return;
    // With no element carried there is nothing to be resistant to: the copy takes every hit.
    auto* data = _sharedData.get();
    if (!data || data->playerRuntimeSkills.empty()) return;
    int n = static_cast<int>(data->playerRuntimeSkills.size());
    enemy->blockDamageSourceAbility().AddSource(data->playerRuntimeSkills[Engine::Random::Range(0, n)]);
}

}  // namespace Client::Game
