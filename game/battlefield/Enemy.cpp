/*
 * Carries an enemy from spawning to one of its deaths. OnCreate checks the links the behaviours
 * need, scales the numbers by difficulty and binds the behaviours; SetState then switches them on
 * and off and starts a death. Damage enters through TakeDamage or TakeEffectDamage and meets in
 * Hit, which lowers the health, shows the number and hands over to KillWithDamage at zero. Both
 * ways to kill act in the Default state alone, so further hits on a body awaiting destruction do
 * not start a second death.
 */
#include "game/battlefield/Enemy.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Saturating.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Text.h"
#include "framework/LinkNeeds.h"
#include "framework/SharedObject.h"
#include "game/battlefield/CastleAttackerAiBehaviour.h"
#include "game/battlefield/IEnemyModel.h"
#include "game/services/Difficulty.h"
#include "game/services/GameSounds.h"
#include "game/services/LevelStatistics.h"
#include "game/progression/SkillModel.h"
#include "game/battlefield/CharacterIconsList.h"
#include "game/battlefield/WorldTweenLabel.h"

namespace Client::Game {

using Engine::Field;

namespace {
using Tag = Playerr::Skills::SkillConfig::Tag;
constexpr Engine::Color kImmuneColor{0.8f, 0.82f, 0.84f, 1};
constexpr int kImmuneFontSize = 42;  // a word, not a number: smaller, so it does not hide the enemy

// The colour of the element that hit: ice blue, fire orange, the untagged elements gold.
Engine::Color HitColor(const Engine::Object* source) {
    // A null source or one that is not a skill fails the cast and gets the gold colour.
    auto* skill = dynamic_cast<const Playerr::Skills::SkillModel*>(source);
    const Tag tag = skill ? skill->tag() : Tag::None;
    if (tag == Tag::Ice) return {0.45f, 0.85f, 1.0f, 1};
    if (tag == Tag::Fire) return {1.0f, 0.48f, 0.16f, 1};
    return {1.0f, 0.82f, 0.25f, 1};
}

Engine::Color TextColor(Ui::WorldTweenLabel* label) {
    auto* text = label->sceneObject()->GetComponentInChildren<Engine::Text>();
    return text ? text->color() : Engine::Color{};
}

// 36 for a hit of 1, 8 more for every doubling, at most 80 (from 45 damage up).
int HitFontSize(int damage) {
    // A hit of 8 gives 36 + 8 * 3 = 60. Damage below 1 counts as 1, since log2 has no finite value
    // at 0.
    const float size = 36.0f + 8.0f * std::log2(static_cast<float>(std::max(damage, 1)));
    return static_cast<int>(std::min(size, 80.0f));
}
}  // namespace

Enemy::Enemy() = default;
Enemy::~Enemy() = default;

void Enemy::Reflect(Engine::Reflector& r) {
    Field(r, "_characterIconsListTemplate", _characterIconsListTemplate);
    Field(r, "_characterIconsListY", _characterIconsListY);
    Field(r, "_useHealthBarBehaviour", _useHealthBarBehaviour);
    Field(r, "_healthBarBehaviour", _healthBarBehaviour);
    Field(r, "_aiBehaviour", _aiBehaviour);
    Field(r, "_navAgent", _navAgent);
    Field(r, "_health", _health);
    Field(r, "_damage", _damage);
    Field(r, "_attackDistance", _attackDistance, [](float v) { return v >= 0; }, "a distance of 0 or more");
    Field(r, "_needDieNearCastle", _needDieNearCastle);
    Field(r, "_labelTemplate", _labelTemplate);
    Field(r, "_useHitLabel", _useHitLabel);
}

void Enemy::ScaleAtSpawn(float healthFactor, float speedFactor) {
    auto scaled = [healthFactor](int v) {
        // Zero and negative values pass unscaled, so an enemy without health is not given any.
        // Positive ones stay between 1 and the largest int: 3 at a factor of 0.1 rounds to 0 and
        // becomes 1.
        if (v <= 0) return v;
        const double s = std::round(static_cast<double>(v) * healthFactor);
        return static_cast<int>(std::clamp(s, 1.0, static_cast<double>(std::numeric_limits<int>::max())));
    };
    _health = Health(scaled(_health.current()), scaled(_health.max()));
    // Multiplied, not assigned, so that repeated calls build up here just as they do in the
    // agent's speed.
    _spawnSpeedFactor *= speedFactor;
    if (auto* agent = _navAgent.get()) agent->speed(agent->speed() * speedFactor);
}

void Enemy::SetAiBehavioutCastleAttacker() { _aiBehaviour = std::make_unique<EnemyBehaviours::CastleAttackerAiBehaviour>(); }

std::vector<Engine::Object*> Enemy::InternalLinks() const {
    auto* model = sceneObject()->GetComponentInChildren<IEnemyModel>();
    // IEnemyModel is not an engine object itself; the dynamic_cast crosses over to the component
    // that implements it. Entries are null where the enemy has no agent or model.
    return {const_cast<Health*>(&_health), transform(), _navAgent.get(), dynamic_cast<Engine::Object*>(model),
            const_cast<Enemy*>(this)};
}

// Each behaviour states its needs against the same list that OnCreate later puts into the
// injector, so the check and the binding see the same objects.
std::string Enemy::MissingLinks(std::vector<Engine::Object*> links) const {
    LinkNeeds needs(std::move(links));
    if (_aiBehaviour) _aiBehaviour->StateNeeds(needs);
    _healthBarBehaviour.StateNeeds(needs);
    _playerNeedWinReaction.StateNeeds(needs);
    _blockDamageSourceAbility.StateNeeds(needs);
    return needs.missing();
}

std::string Enemy::ValidateContent() const { return MissingLinks(InternalLinks()); }

void Enemy::OnCreate() {
    // Content that names no AI gets the plain one, which does nothing.
    if (!_aiBehaviour) _aiBehaviour = std::make_unique<Tamsel::Behaviour>();
    // Loaded content was checked; a copy made otherwise (or changed since) may still lack a link.
    // It never binds: it goes at the end of the frame, having done nothing.
    std::vector<Engine::Object*> links = InternalLinks();
    if (std::string missing = MissingLinks(links); !missing.empty()) {
        Engine::Log::Error("enemy \"" + sceneObject()->path() + "\" is removed: it needs " + missing);
        // SetState, OnUpdate and OnDeactivate use _aiBehaviour without a null check, so an unbound
        // AI is swapped for the plain one and not just dropped.
        _aiBehaviour = std::make_unique<Tamsel::Behaviour>();
        Engine::Destroy(sceneObject());
        return;
    }
    _enemyModel = sceneObject()->GetComponentInChildren<IEnemyModel>();
    const Difficulty::Factors difficulty = Difficulty::CurrentFactors();
    // Before the binding, so a behaviour that reads the health there sees the scaled value. The
    // Health object is overwritten in place, which keeps the pointer already stored in links
    // valid.
    ScaleAtSpawn(difficulty.health, difficulty.speed);
    // An enemy that does damage keeps at least 1: a damage of 1 at a factor of 0.25 rounds to 0
    // and is raised. Zero stays zero.
    if (_damage > 0) _damage = std::max(1, static_cast<int>(std::lround(static_cast<float>(_damage) * difficulty.blow)));
    auto* injector = sceneObject()->GetComponent<SharedObject>();
    if (!injector) injector = sceneObject()->AddComponent<SharedObject>();
    _fxService.reset(injector->GetExternalLink<FxService>());
    // Must come before the Bind calls, which are given this injector to find their links.
    injector->AddInterLinks(links);
    _healthBarBehaviour.Bind(*injector);
    _aiBehaviour->Bind(*injector);
    _playerNeedWinReaction.Bind(*injector);
    _blockDamageSourceAbility.Bind(*injector);
    auto* status = sceneObject()->GetComponent<StatusEffects>();
    _statusEffects.reset(status ? status : sceneObject()->AddComponent<StatusEffects>());
}

void Enemy::OnActivate() {
    // OnDeactivate leaves _state as it was. Without this reset, SetState would see Default as the
    // old state too, and would switch off the behaviours it had just switched on.
    _state = State::None;
    SetState(State::Default);
}

void Enemy::OnDeactivate() {
    _hitFlash.End();
    _healthBarBehaviour.enabled(false);
    _aiBehaviour->enabled(false);
    _playerNeedWinReaction.enabled(false);
}

void Enemy::OnUpdate() {
    _aiBehaviour->Run();
    _healthBarBehaviour.Run();
    _hitFlash.Update(Engine::World::Current().time());
}

// Tests a single point, the collider's centre or else a spot above the feet. An enemy with just an
// arm on screen therefore counts as out of view.
bool Enemy::InView() const {
    const Engine::Camera* camera = Engine::Camera::main();
    if (!camera) return false;
    Engine::Vec3 body = transform()->position() + Engine::Vec3::up();
    if (auto* collider = sceneObject()->GetComponent<Engine::Collider>()) body = transform()->TransformPoint(collider->center());
    const Engine::Vec3 v = camera->WorldToViewportPoint(body);
    return v.z > camera->nearClipPlane() && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

// The new state is entered first, then the Default behaviours are switched off, and _state changes
// last. During EnterDie, _state therefore still holds the old value. Do not ask for Default while
// already in it: the second block would switch everything off.
void Enemy::SetState(State state) {
    if (state == State::Default) {
        _playerNeedWinReaction.enabled(true);
        _aiBehaviour->enabled(true);
        if (_useHealthBarBehaviour) _healthBarBehaviour.enabled(true);
    } else if (state != State::None) {
        EnterDie(state);
    }
    if (_state == State::Default) {
        _playerNeedWinReaction.enabled(false);
        _aiBehaviour->enabled(false);
        _healthBarBehaviour.enabled(false);
    }
    _state = state;
}

void Enemy::EnterDie(State state) {
    // Before a death changes the body's material: the effects give back the colours they took.
    if (auto* status = _statusEffects.get()) status->End();
    _hitFlash.End();
    CharactersIconsList_Diactivate();
    std::vector<Engine::Collider*> colliders;
    sceneObject()->GetComponents(colliders);
    // The body stays in the scene until its delayed destruction; without colliders and agent it
    // neither stops shots nor goes on walking.
    for (auto* c : colliders) c->enabled(false);
    if (auto* agent = _navAgent.get()) agent->enabled(false);
    if (_enemyModel) _enemyModel->isWalk(false);
    if (state == State::DieTween) {
        if (_enemyModel) {
            _enemyModel->isDie(true);
            _enemyModel->TweenDown();
        }
        Engine::Destroy(sceneObject(), kTweenDestroyDelay);
        return;
    }
    // Null for a model without a single mesh, such as CrownEnemyModel; the effect is then played
    // with the position alone.
    auto* mesh = _enemyModel ? _enemyModel->meshRenderer() : nullptr;
    if (auto* fx = _fxService.get()) {
        if (state == State::DieIce)
            fx->PlayIceShatterFx(transform()->position(), mesh);
        else
            fx->PlayFireShatterFx(transform()->position(), mesh);
    }
    // Hidden after the effect has been handed the mesh, so the shatter starts from a model that is
    // still shown.
    if (_enemyModel) _enemyModel->isActive(false);
    Engine::Destroy(sceneObject(), kShatterDestroyDelay);
}

// Direct hits come here. A blocked one ends at the immune cue, without status effect, damage or
// hit report. The status effect receives the full damage offered, since Hit has not yet worked out
// how much health is really removed.
void Enemy::TakeDamage(int damage, Engine::Object* source) {
    if (_blockDamageSourceAbility.NeedIgnoreDamage(source)) {
        if (_state == State::Default) ShowImmune();
        return;
    }
    // The effect first: a killing bolt still jumps on, and the hit's flash starts from the tinted body.
    if (_state == State::Default)
        if (auto* status = _statusEffects.get()) status->Apply(damage, source);
    Hit(damage, source, true);
}

// For damage that comes from a running effect. It skips StatusEffects::Apply, so an effect does
// not set off another through its own damage, and it stays silent when blocked or when it hurts.
void Enemy::TakeEffectDamage(int damage, Engine::Object* source) {
    if (!_blockDamageSourceAbility.NeedIgnoreDamage(source)) Hit(damage, source, false);
}

void Enemy::Hit(int damage, Engine::Object* source, bool sound) {
    int removed = _health.Take(damage);
    if (removed >= 1) {
        const double now = Engine::World::Current().time();
        _hitFlash.Start(*sceneObject(), now);
        // Hits of one element in quick succession (a spray's rays) add up on one number.
        const Engine::Color color = HitColor(source);
        auto* last = _lastHitLabel.get();
        // The time is that of the label's first hit and is not moved by later ones, so a steady
        // spray starts a fresh number every kHitSumSeconds. Hits of 3 and 4 within that span read
        // "-7". A label that is already gone also leads to a new one.
        if (last && now - _lastHitLabelTime < kHitSumSeconds && TextColor(last) == color) {
            _lastHitLabelDamage = Engine::SaturatingAdd(_lastHitLabelDamage, removed);
        } else {
            _lastHitLabelDamage = removed;
            _lastHitLabelTime = now;
            last = nullptr;
        }
        const std::string text = "-" + std::to_string(_lastHitLabelDamage);
        if (last) last->Show(text, color, HitFontSize(_lastHitLabelDamage));
        else _lastHitLabel.reset(ShowLabel(text, color, HitFontSize(_lastHitLabelDamage)));
    }
    // Looks at the health left, not at what this hit removed, so a hit that takes nothing still
    // finishes an enemy at 0. A fatal hit is reported as a kill and not as a hit as well.
    if (_health.current() == 0) KillWithDamage(source);
    else if (removed >= 1 && sound) LevelStatistics::ReportEnemyHit();
}

Ui::WorldTweenLabel* Enemy::ShowLabel(const std::string& text, Engine::Color color, int fontSize, float lift) {
    if (!_useHitLabel || !_labelTemplate) return nullptr;
    float height = _navAgent ? _navAgent->height() : 0.0f;
    // The offset is in the enemy's own space, so it turns and scales with it. With an agent 2 high
    // and a lift of 0.8, the label starts at 2 + 0.5 + 0.8 = 3.3; without an agent the height
    // counts as 0.
    Engine::Vec3 at = transform()->TransformPoint({Engine::Random::Range(-0.3f, 0.3f), height + 0.5f + lift, 0});
    auto* copy = Engine::Instantiate(_labelTemplate, at, Engine::Quat::identity());
    auto* label = copy ? copy->GetComponentInChildren<Ui::WorldTweenLabel>() : nullptr;
    if (label) label->Show(text, color, fontSize);
    return label;
}

void Enemy::ShowImmune() {
    LevelStatistics::ReportImmuneHit();
    const double now = Engine::World::Current().time();
    // Each blocked hit has been counted by now; the label, sound and pulse are held back so that a
    // burst does not pile them up.
    if (now - _lastImmuneCue < kImmuneCueInterval) return;
    _lastImmuneCue = now;
    ShowLabel("IMMUNE", kImmuneColor, kImmuneFontSize, 0.8f);  // above the icon, which pulses
    GameSounds::Play(GameSounds::kImmune);
    if (auto* icons = _characterIconsListInstance.get()) icons->Pulse();
}

void Enemy::KillWithDamage(Engine::Object* source) {
    if (_state != State::Default) return;
    // Stays the choice for untagged skills and for sources that are no skill; fire and ice shatter
    // the body instead.
    State death = State::DieTween;
    auto* killer = dynamic_cast<Playerr::Skills::SkillModel*>(source);
    LevelStatistics::ReportEnemyKilled(killer ? killer->name() : std::string());
    if (auto* skill = killer) {
        if (skill->tag() == Tag::Fire) death = State::DieFire;
        else if (skill->tag() == Tag::Ice) death = State::DieIce;
    }
    SetState(death);
}

// Ends the enemy without a killer: the health is left as it is and no kill is reported.
void Enemy::Kill() {
    if (_state == State::Default) SetState(State::DieTween);
}

void Enemy::CharactersIconsList_AddIcon(const std::string& sprite, const std::string& element) {
    // The row is made with the first icon, so an enemy without icons carries none. It is parented
    // to this transform because CharacterIconsList takes its parent for the enemy and reads the
    // name from it.
    if (!_characterIconsListInstance && _characterIconsListTemplate) {
        if (auto* copy = Engine::Instantiate(_characterIconsListTemplate, transform())) {
            copy->transform()->localPosition({0, _characterIconsListY, 0});
            _characterIconsListInstance.reset(copy->GetComponent<Ui::CharacterIconsList>());
        }
    }
    if (auto* icons = _characterIconsListInstance.get()) icons->AddIcon(sprite, element);
}

// Only hides the row; as a child it is destroyed together with the enemy.
void Enemy::CharactersIconsList_Diactivate() {
    if (auto* icons = _characterIconsListInstance.get()) icons->sceneObject()->SetActive(false);
}

}  // namespace Client::Game
