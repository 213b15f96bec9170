#pragma once
// Sits beside the Enemy of a boss. When the boss's health first falls to `_phaseTwoAt` of its
// maximum it enters its second phase: it walks faster, bursts in rage and calls `_summonCount`
// minions around itself, and calls more every `_summonInterval` seconds while it lives. The living
// bosses are listed for the boss bar at the top of the screen.
#include <string>
#include <vector>

#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/fx/ParticleEffect.h"

namespace Client::Game {

class Enemy;

class BossEnemy : public Engine::Component {
public:
    // Living (in their Default state) bosses, oldest first; an empty list hides the bar.
    static const std::vector<BossEnemy*>& Living();
    static BossEnemy* First();

    const std::string& title() const { return _title; }
    bool phaseTwo() const { return _phaseTwo; }
    int summoned() const { return _summoned; }
    int summonCount() const { return _summonCount; }
    float summonInterval() const { return _summonInterval; }
    float phaseTwoSpeed() const { return _phaseTwoSpeed; }
    // Health left, 0..1.
    float healthFraction() const;
    Enemy* enemy() const;

    void Reflect(Engine::Reflector& r) override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;
    void OnUpdate() override;

private:
    void EnterPhaseTwo();
    void Summon();
    void Unlist();

    std::string _title = "WARLORD";
    float _phaseTwoAt = 0.5f;
    float _phaseTwoSpeed = 1.5f;  // walking speed multiplier in the second phase
    Engine::TemplateRef _summonTemplate;
    int _summonCount = 4;
    float _summonInterval = 12;
    Engine::Ref<Engine::ParticleEffect> _rageFx;
    Engine::Ref<Enemy> _enemy;
    bool _phaseTwo = false;
    int _summoned = 0;
    float _untilSummon = 0;
};

}  // namespace Client::Game
