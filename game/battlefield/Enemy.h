#pragma once
// The root component of every enemy: its health, its AI and side behaviours, hits with damage
// numbers, and the three deaths (ice and fire shatter, sinking) chosen by the killing element.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "engine/navigation/NavAgent.h"
#include "framework/Behaviour.h"
#include "game/battlefield/BlockDamageSourceAbility.h"
#include "game/services/FxService.h"
#include "game/battlefield/Health.h"
#include "game/battlefield/HitFlash.h"
#include "game/battlefield/HealthBarBehaviour.h"
#include "game/battlefield/PlayerNeedWinReaction.h"
#include "game/battlefield/StatusEffects.h"
#include "game/damage/IProjectileCollisionHandler.h"

namespace Client::Ui {
class CharacterIconsList;
class WorldTweenLabel;
}

namespace Client::Game {

class IEnemyModel;

class Enemy : public Engine::Component, public Weapon::IProjectileCollisionHandler {
public:
    enum class State { None = 0, Default = 1, DieIce = 2, DieFire = 3, DieTween = 4 };
    static constexpr float kShatterDestroyDelay = 5.0f;
    static constexpr float kTweenDestroyDelay = 2.0f;
    // An enemy shows the "IMMUNE" label and plays the clank at most this often, so a spray of
    // blocked hits reads as one cue rather than a flood.
    static constexpr double kImmuneCueInterval = 0.5;
    // Hits of one element within this time of an enemy's last number are added to that number.
    static constexpr double kHitSumSeconds = 0.45;

    Enemy();
    ~Enemy() override;

    // The template it was made from ("templates/enemies/runner.json"); empty for one placed by hand.
    const std::string& templatePath() const { return _templatePath; }
    void templatePath(std::string path) { _templatePath = std::move(path); }
    int damage() const { return _damage; }
    float attackDistance() const { return _attackDistance; }
    bool needDieNearCastle() const { return _needDieNearCastle; }
    // Whether the middle of its body is inside the main camera's view now.
    bool InView() const;
    State state() const { return _state; }
    Health& health() { return _health; }
    EnemyBehaviours::BlockDamageSourceAbility& blockDamageSourceAbility() { return _blockDamageSourceAbility; }
    Tamsel::Behaviour* aiBehaviour() const { return _aiBehaviour.get(); }

    // A filtered source takes no health: it is counted and shows the immune cue. A hit that removes
    // health flashes the body and shows the number in the element's colour, larger for more damage;
    // a hit that takes the health to 0 kills, once.
    // A hit that gets through also leaves its element's effect (StatusEffects) on a living enemy,
    // the killing hit included (a bolt that kills still jumps on).
    void TakeDamage(int damage, Engine::Object* source) override;
    // Damage that an effect deals (a burn's tick, a chain's jump): a hit like any other, with its
    // number, but it leaves no effect of its own and plays no hit sound. A filtered source does nothing.
    void TakeEffectDamage(int damage, Engine::Object* source);
    // Made when the enemy is created; null only for one refused for a missing link.
    StatusEffects* statusEffects() const { return _statusEffects.get(); }
    FxService* fxService() const { return _fxService.get(); }
    HitFlash& hitFlash() { return _hitFlash; }
    // The navigation agent's height: how tall the body stands.
    float bodyHeight() const { return _navAgent ? _navAgent->height() : 1.0f; }
    // Ice and Fire elements shatter, anything else (or no source) sinks; only a living enemy dies.
    void KillWithDamage(Engine::Object* source);
    void Kill();
    void CharactersIconsList_AddIcon(const std::string& sprite, const std::string& element);
    void CharactersIconsList_Diactivate();
    void SetAiBehavioutCastleAttacker();
    // Multiplies health (max and current, at least 1 each) and the walking speed; done once when the
    // enemy is made, for the difficulty. Other changes of speed should multiply too, so they stack.
    void ScaleAtSpawn(float healthFactor, float speedFactor);
    // The product of the spawn's speed factors (1 unless scaled).
    float spawnSpeedFactor() const { return _spawnSpeedFactor; }

    void Reflect(Engine::Reflector& r) override;
    // Refuses content whose behaviours would lack a link, e.g. an AI without a model to animate.
    std::string ValidateContent() const override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnUpdate() override;

private:
    // The new state's entry runs before Default's exit.
    void SetState(State state);
    void EnterDie(State state);
    // What OnCreate registers on the injector, and which of its behaviours' needs that leaves unmet.
    std::vector<Engine::Object*> InternalLinks() const;
    std::string MissingLinks(std::vector<Engine::Object*> links) const;
    // Half a metre above the body, and `lift` metres more.
    Ui::WorldTweenLabel* ShowLabel(const std::string& text, Engine::Color color, int fontSize, float lift = 0);
    void ShowImmune();
    void Hit(int damage, Engine::Object* source, bool sound);

    std::string _templatePath;
    Engine::TemplateRef _characterIconsListTemplate;
    float _characterIconsListY = 1;
    bool _useHealthBarBehaviour = false;
    bool _needDieNearCastle = false;  // the flags and numbers side by side: no padding between pointers
    bool _useHitLabel = false;
    EnemyBehaviours::HealthBarBehaviour _healthBarBehaviour;
    std::unique_ptr<Tamsel::Behaviour> _aiBehaviour;
    Engine::Ref<Engine::NavAgent> _navAgent;
    Health _health;
    int _damage = 1;
    float _attackDistance = 2;
    State _state = State::None;
    Engine::TemplateRef _labelTemplate;
    // Held in place rather than made at creation: two heap blocks fewer on every enemy.
    EnemyBehaviours::PlayerNeedWinReaction _playerNeedWinReaction;
    EnemyBehaviours::BlockDamageSourceAbility _blockDamageSourceAbility;
    IEnemyModel* _enemyModel = nullptr;  // a component below this object, gone with it
    Engine::Ref<FxService> _fxService;
    Engine::Ref<Ui::CharacterIconsList> _characterIconsListInstance;
    HitFlash _hitFlash;
    Engine::Ref<StatusEffects> _statusEffects;
    double _lastImmuneCue = -1e9;
    Engine::Ref<Ui::WorldTweenLabel> _lastHitLabel;
    double _lastHitLabelTime = -1e9;
    int _lastHitLabelDamage = 0;
    float _spawnSpeedFactor = 1;
};

}  // namespace Client::Game

template <>
struct Engine::EnumNames<Client::Game::Enemy::State> {
    static constexpr std::array<EnumEntry, 5> entries{
        {{"None", 0}, {"Default", 1}, {"DieIce", 2}, {"DieFire", 3}, {"DieTween", 4}}};
};
