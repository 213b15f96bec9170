/*
 * Turns element hits on an enemy into timed effects and shows them on its body. Apply reads the
 * clock, lets one element's method record stacks, end times or a pending push, and then Refresh
 * brings speed, animation and looks in line. From then on OnUpdate moves the push, settles the
 * burn, drops what has run out and refreshes again, until nothing is left and _active goes false.
 * The time tests compare with the stored _now, so it has to be set before any of them is asked.
 * End clears everything at once and puts back the saved colours, glow, rotation and speed.
 */
#include "game/battlefield/StatusEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Content.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/SkinnedMeshRenderer.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "framework/SharedLink.h"
#include "game/battlefield/Castle.h"
#include "game/battlefield/ChainArc.h"
#include "game/battlefield/Enemy.h"
#include "game/services/FxService.h"
#include "game/battlefield/IEnemyModel.h"
#include "game/progression/SkillModel.h"

namespace Client::Game {

namespace {
using Kind = Playerr::Skills::ElementEffect::Kind;
// Times summed from frame steps land a hair short of the exact end.
constexpr double kEpsilon = 1e-6;
// Moving slower than this, an enemy is pushed away from where it faces rather than where it goes.
constexpr float kMovingSpeed = 0.3f;

// Ice pales the body towards a light blue, a freeze all the way; fire flickers orange; a stun dulls.
constexpr Engine::Color kChillTint{0.7f, 0.9f, 1.2f, 1};
constexpr Engine::Color kChillGlow{0.1f, 0.25f, 0.45f, 1};
constexpr Engine::Color kFrozenTint{0.65f, 0.9f, 1.1f, 1};
constexpr Engine::Color kFrozenGlow{0.35f, 0.6f, 0.85f, 1};
// The burn look swings between pair A and pair B; factors above 1 brighten a channel, those below
// 1 darken it.
constexpr Engine::Color kBurnTintA{1.3f, 0.7f, 0.45f, 1};
constexpr Engine::Color kBurnGlowA{0.55f, 0.2f, 0.02f, 1};
constexpr Engine::Color kBurnTintB{1.1f, 0.6f, 0.4f, 1};
constexpr Engine::Color kBurnGlowB{0.25f, 0.07f, 0.0f, 1};
constexpr Engine::Color kStunTint{0.95f, 0.85f, 0.65f, 1};
constexpr Engine::Color kNoGlow{0, 0, 0, 1};

// Alpha comes from the first colour here and in Plus, so a tint cannot change a body's
// transparency.
Engine::Color Times(Engine::Color a, Engine::Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a}; }
Engine::Color Plus(Engine::Color a, Engine::Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a}; }
}  // namespace

void StatusEffects::OnCreate() { _enemy.reset(sceneObject()->GetComponent<Enemy>()); }

// Undoes the changes made to the agent, animators and materials, so that none outlasts the
// component's active time.
void StatusEffects::OnDeactivate() { End(); }

// With 3 stacks of 0.1 the enemy moves at 0.7 of its speed, as long as 0.3 is under kMaxSlow. The
// cap keeps slowing apart from holding still, which only a freeze or stun does.
float StatusEffects::speedFactor() const {
    if (holdsStill()) return 0;
    return 1 - std::min(Effect::kMaxSlow, static_cast<float>(_stacks) * _slowPerStack);
}

// Counts whole points over the full burn less those dealt: 5 a second for 3 s is 15, so 10 are
// left once 5 are dealt. The epsilon keeps a product such as 14.9999999 from losing a point.
int StatusEffects::burnDamageLeft() const {
    if (!burning()) return 0;
    const int total = static_cast<int>(std::floor(_burnPerSecond * (_burnUntil - _burnStart) + kEpsilon));
    return std::max(0, total - _burnDealt);
}

// The cast gives null for a null source and for any source that is not a SkillModel, and both end
// here without effect.
void StatusEffects::Apply(int damage, Engine::Object* source) {
    auto* skill = dynamic_cast<Playerr::Skills::SkillModel*>(source);
    auto* config = skill ? skill->config() : nullptr;
    if (!config || config->effect.kind == Kind::None) return;
    // Must come before the switch: the methods below test running effects against _now and set
    // their end times from it.
    _now = Engine::World::Current().time();
    const Effect::Level e = config->effect.At(skill->levelIndex());
    switch (config->effect.kind) {
        case Kind::Chill: Chill(e); break;
        case Kind::Burn: Burn(e, source); break;
        case Kind::Chain: Chain(e, damage, source); break;
        case Kind::Knockback: Knock(e); break;
        case Kind::None: break;
    }
    // Shows the new state at once rather than at the next update.
    Refresh();
}

// A frozen enemy takes no stacks until it thaws: ice alone cannot hold it still for good.
void StatusEffects::Chill(const Effect::Level& e) {
    if (frozen() || (e.slowPerStack <= 0 && e.stacksToFreeze <= 0)) return;
    // The latest hit's strengths replace the earlier ones for the whole pile, so stacks from a
    // weaker level count at the new slow.
    _slowPerStack = e.slowPerStack;
    _stacksToFreeze = e.stacksToFreeze;
    _freezeDuration = e.freezeDuration;
    ++_stacks;
    // One end time serves all stacks: each hit renews it, and when it passes they all go together.
    _stacksUntil = _now + e.stackDuration;
    // With a threshold of 4, the fourth hit empties the pile and starts the freeze, so the count
    // begins again from 0 after the thaw. A threshold of 0 means slowing without ever freezing.
    if (_stacksToFreeze > 0 && _stacks >= _stacksToFreeze) {
        _stacks = 0;
        _frozenUntil = _now + _freezeDuration;
    }
    _active = true;
}

// A new burn replaces the old one after what it owed so far is dealt.
void StatusEffects::Burn(const Effect::Level& e, Engine::Object* source) {
    if (e.burnDamagePerSecond <= 0 || e.burnDuration <= 0) return;
    if (burning()) SettleBurn(_now);
    _burnSource.reset(source);
    _burnPerSecond = e.burnDamagePerSecond;
    _burnStart = _now;
    _burnUntil = _now + e.burnDuration;
    _nextBurnTick = _now + kBurnTick;
    _burnDealt = 0;
    _active = true;
}

// Works from the total owed since the burn began, not tick by tick, so fractions carry over. At 3
// a second, the tick at 0.5 s deals floor(1.5) = 1 and the one at 1 s deals 3 - 1 = 2. Time past
// _burnUntil is not charged, however late the frame.
void StatusEffects::SettleBurn(double until) {
    const double t = std::min(until, _burnUntil) - _burnStart;
    const int owed = static_cast<int>(std::floor(_burnPerSecond * t + kEpsilon)) - _burnDealt;
    if (owed <= 0) return;
    // Booked before the damage is dealt, since that call can kill the enemy and change its state.
    _burnDealt += owed;
    if (auto* enemy = _enemy.get()) enemy->TakeEffectDamage(owed, _burnSource.get());
}

// To the nearest living enemies within reach that the element may hurt; they take a share of the
// hit and nothing more, so a chain never chains again.
void StatusEffects::Chain(const Effect::Level& e, int damage, Engine::Object* source) {
    if (e.chainCount <= 0 || e.chainRadius <= 0) return;
    Enemy* self = _enemy.get();
    if (!self) return;
    const Engine::Vec3 from = transform()->position();
    Engine::Collider* found[kChainSearch];
    // Every layer: an enemy that flies may sit on another than the walkers'.
    const int n = Engine::Physics::OverlapSphere(from, e.chainRadius, found);
    struct Near {
        Enemy* enemy;
        float distance;
    };
    // As large as the collider buffer, and each collider adds at most one entry, so it cannot
    // overflow.
    Near near[kChainSearch];
    int count = 0;
    for (int i = 0; i < n; ++i) {
        auto* other = found[i]->sceneObject()->GetComponent<Enemy>();
        if (!other || other == self || other->state() != Enemy::State::Default) continue;
        if (other->blockDamageSourceAbility().NeedIgnoreDamage(source)) continue;
        // An enemy with several colliders on its object is found once for each; without this it
        // would take several places in the chain.
        if (std::any_of(near, near + count, [&](const Near& k) { return k.enemy == other; })) continue;
        near[count++] = {other, Engine::Distance(from, other->transform()->position())};
    }
    const int take = std::min(count, e.chainCount);
    // Only the first `take` entries need to be in order, nearest first.
    std::partial_sort(near, near + take, near + count, [](const Near& a, const Near& b) { return a.distance < b.distance; });
    // Rounded, but at least 1: 25 damage at a share of 0.5 gives 13, and 3 at 0.1 would round to 0
    // and gives 1.
    const int share = std::max(1, static_cast<int>(std::lround(static_cast<float>(damage) * e.chainDamageShare)));
    auto* fx = self->fxService();
    // Arcs run between points at 0.6 of each body's height, 1.2 m up on a 2 m enemy.
    const float height = 0.6f * self->bodyHeight();
    if (take > 0) Burst("Sparks");
    for (int i = 0; i < take; ++i) {
        Enemy* other = near[i].enemy;
        if (fx && fx->chainArcFx())
            if (auto* arc = Engine::Instantiate<ChainArc>(fx->chainArcFx(), from, Engine::Quat::identity()))
                arc->Between(from + Engine::Vec3{0, height, 0},
                             other->transform()->position() + Engine::Vec3{0, 0.6f * other->bodyHeight(), 0});
        // Sparks come before the damage, which may kill the target.
        if (auto* status = other->statusEffects()) status->Burst("Sparks");
        other->TakeEffectDamage(share, source);
    }
}

// Back along the road: against its walk while it walks a path, else straight away from the castle
// (it stands at the door), spread over a moment.
void StatusEffects::Knock(const Effect::Level& e) {
    if (e.knockbackDistance > 0) {
        auto* agent = sceneObject()->GetComponent<Engine::NavAgent>();
        Engine::Vec3 back = agent && agent->hasPath() ? agent->velocity() * -1.0f : Engine::Vec3{};
        // Height is dropped here and below, so the push stays level on slopes and for a castle at
        // another height.
        back.y = 0;
        if (back.magnitude() < kMovingSpeed) {
            auto* castle = SharedLink::GetLink<Castle>();
            back = castle ? transform()->position() - castle->transform()->position() : transform()->forward() * -1.0f;
            back.y = 0;
        }
        // A new push replaces what was left of the last one. A distance of 1.5 m over 0.15 s gives
        // a step of 10 m per second.
        _push = back.normalized() * e.knockbackDistance;
        _pushStep = _push * static_cast<float>(1.0 / kPushSeconds);
        _active = true;
    }
    if (e.stunDuration > 0) {
        // The later end wins, so a short stun cannot cut a longer one short.
        _stunnedUntil = std::max(_stunnedUntil, _now + e.stunDuration);
        _active = true;
    }
    if (e.knockbackDistance > 0 || e.stunDuration > 0) Burst("Dust");
}

void StatusEffects::OnUpdate() {
    if (!_active) return;
    auto* enemy = _enemy.get();
    // An enemy that left its Default state, by dying for instance, drops all effects on its next
    // active frame.
    if (!enemy || enemy->state() != Enemy::State::Default) return End();
    _now = Engine::World::Current().time();
    if (_push.sqrMagnitude() > 0) {
        const float dt = Engine::World::Current().deltaTime();
        Engine::Vec3 step = _pushStep * dt;
        // The last step is cut to what remains, so _push lands on exactly zero. Refresh relies on
        // that to let the component go idle.
        if (step.sqrMagnitude() >= _push.sqrMagnitude()) step = _push;
        _push = _push - step;
        if (auto* agent = sceneObject()->GetComponent<Engine::NavAgent>()) agent->Push(step);
    }
    if (_stacks > 0 && _now + kEpsilon >= _stacksUntil) _stacks = 0;
    // The second test settles the last part of a burn whose length is not a multiple of the tick:
    // one of 1.2 s is settled at 0.5, 1.0 and 1.2 s.
    if (_burnUntil > 0 && (_now + kEpsilon >= _nextBurnTick || _now + kEpsilon >= _burnUntil)) {
        _nextBurnTick += kBurnTick;
        SettleBurn(_now + kEpsilon);
        if (_now + kEpsilon >= _burnUntil) _burnUntil = 0;
        if (!_enemy.get() || _enemy->state() != Enemy::State::Default) return;  // the burn killed it
    }
    if (_frozenUntil > 0 && _now + kEpsilon >= _frozenUntil) _frozenUntil = 0;
    if (_stunnedUntil > 0 && _now + kEpsilon >= _stunnedUntil) _stunnedUntil = 0;
    Refresh();
}

// Puts speed, animation and looks in line with the effects now running.
void StatusEffects::Refresh() {
    const float factor = speedFactor();
    // The agent and animators are written only when the factor changes, not on each frame.
    if (factor != _appliedFactor) {
        _appliedFactor = factor;
        if (auto* agent = sceneObject()->GetComponent<Engine::NavAgent>()) agent->speedFactor(factor);
        if (_animators.empty()) {
            std::vector<Engine::Animator*> found;
            sceneObject()->GetComponentsInChildren(found);
            _animators.assign(found.begin(), found.end());
        }
        for (auto& a : _animators)
            if (auto* animator = a.get()) animator->speed(factor);
    }
    // The body wears one look at a time, the first that applies in this order; the particles can
    // overlap.
    Look look = Look::None;
    if (frozen()) look = Look::Frozen;
    else if (burning()) look = Look::Burn;
    else if (_stacks > 0) look = Look::Chill;
    else if (stunned()) look = Look::Stun;
    ShowLook(look);
    // Going idle is safe only after ShowLook, as the None look has by then restored the body.
    _active = look != Look::None || _push.sqrMagnitude() > 0;
}

// Written every frame while it lasts: the flicker moves, and a hit's flash may have held the glow back.
void StatusEffects::ShowLook(Look look) {
    switch (look) {
        case Look::Burn: {
            // Maps the sine from -1..1 to 0..1; at 19 radians a second it flickers about three
            // times a second.
            const float t = 0.5f + 0.5f * std::sin(static_cast<float>(_now) * 19.0f);
            Tint(Engine::Lerp(kBurnTintB, kBurnTintA, t), Engine::Lerp(kBurnGlowB, kBurnGlowA, t));
            break;
        }
        // With a threshold of 5, one stack gives 0.35 + 0.2 = 0.55 and four are capped at 1.
        // Without a threshold the depth stays at 0.6.
        case Look::Chill: {
            // Deeper with every stack, from a third of the way.
            const float depth = _stacksToFreeze > 0 ? std::min(1.0f, 0.35f + static_cast<float>(_stacks) / _stacksToFreeze) : 0.6f;
            Tint(Engine::Lerp(Engine::Color{}, kChillTint, depth), Engine::Lerp(kNoGlow, kChillGlow, depth));
            break;
        }
        case Look::Frozen: Tint(kFrozenTint, kFrozenGlow); break;
        case Look::Stun: Tint(kStunTint, kNoGlow); break;
        case Look::None: Untint(); break;
    }
    // Frost and ice follow the chosen look, so a burn hides the frost of a chill. Embers and daze
    // follow their own effect and show under any look.
    SetEmitting("Frost", look == Look::Chill || look == Look::Frozen, _frost);
    SetEmitting("Ice", look == Look::Frozen, _ice);
    SetEmitting("Embers", burning(), _embers);
    SetEmitting("Daze", stunned(), _daze);
    Lean(stunned());
}

void StatusEffects::Lean(bool back) {
    // Acts only on a change; saving the rotation again while leaning would take the leaning pose
    // for the upright one.
    if (back == _leaning) return;
    auto* model = dynamic_cast<Engine::Component*>(sceneObject()->GetComponentInChildren<IEnemyModel>());
    if (!model) return;
    Engine::Transform* t = model->transform();
    if (back) {
        _uprightRotation = t->localRotation();
        t->localRotation(_uprightRotation * Engine::Quat::Euler(-kStaggerDegrees, 0, 0));
    } else {
        t->localRotation(_uprightRotation);
    }
    _leaning = back;
}

// On each body renderer's own material; what it had before the first tint comes back at the end.
// A hit's flash owns the emission while it lasts (it gives back what it found), so the glow waits.
void StatusEffects::Tint(Engine::Color tint, Engine::Color glow) {
    if (_tinted.empty()) {
        auto* model = dynamic_cast<Engine::Component*>(sceneObject()->GetComponentInChildren<IEnemyModel>());
        std::vector<Engine::Renderer*> found;
        if (model) model->sceneObject()->GetComponentsInChildren(found);
        auto* enemy = _enemy.get();
        // A running flash is ended before the glow is read, or its brightness would be saved as
        // the body's own.
        if (enemy) enemy->hitFlash().End();
        for (auto* r : found) {
            _tinted.emplace_back(r);
            _savedColors.push_back(r->material()->color());
            _savedGlows.push_back(r->material()->emission());
        }
    }
    auto* enemy = _enemy.get();
    const bool flashing = enemy && enemy->hitFlash().flashing();
    for (std::size_t i = 0; i < _tinted.size(); ++i) {
        auto* r = _tinted[i].get();
        if (!r) continue;
        // Computed from the saved colour each time, so repeated frames do not multiply the tint
        // into itself.
        r->material()->color(Times(_savedColors[i], tint));
        if (!flashing) r->material()->emission(Plus(_savedGlows[i], glow));
    }
}

void StatusEffects::Untint() {
    if (_tinted.empty()) return;
    // A flash begun during the tint saved the tinted glow. Ending it first lets the body's own
    // glow be written last.
    if (auto* enemy = _enemy.get()) enemy->hitFlash().End();
    for (std::size_t i = 0; i < _tinted.size(); ++i) {
        if (auto* r = _tinted[i].get()) {
            r->material()->color(_savedColors[i]);
            r->material()->emission(_savedGlows[i]);
        }
    }
    // An empty list tells the next Tint to find the renderers and save their values anew.
    _tinted.clear();
    _savedColors.clear();
    _savedGlows.clear();
}

void StatusEffects::End() {
    _stacks = 0;
    _frozenUntil = _stunnedUntil = _burnUntil = 0;
    _push = _pushStep = {};
    _burnSource.reset(nullptr);
    // The world may already be gone when a deactivation leads here; the last known time then
    // stays.
    _now = Engine::World::HasCurrent() ? Engine::World::Current().time() : _now;
    if (_appliedFactor != 1) {
        _appliedFactor = 1;
        if (auto* agent = sceneObject()->GetComponent<Engine::NavAgent>()) agent->speedFactor(1);
        for (auto& a : _animators)
            if (auto* animator = a.get()) animator->speed(1);
    }
    Untint();
    SetEmitting("Frost", false, _frost);
    SetEmitting("Ice", false, _ice);
    SetEmitting("Embers", false, _embers);
    SetEmitting("Daze", false, _daze);
    Lean(false);
    _active = false;
}

// Made on the first effect shown: most enemies never need one.
Engine::SceneObject* StatusEffects::Fx() {
    if (auto* fx = _fx.get()) return fx;
    auto* enemy = _enemy.get();
    auto* service = enemy ? enemy->fxService() : nullptr;
    if (!service || !service->statusFx()) return nullptr;
    auto* copy = Engine::Instantiate(service->statusFx(), transform());
    if (!copy) return nullptr;
    copy->transform()->localPosition({0, 0, 0});
    const float height = enemy->bodyHeight();
    for (auto& child : copy->children()) {
        Engine::Vec3 p = child->transform()->localPosition();
        child->transform()->localPosition({p.x, p.y * height, p.z});  // authored for a body 1 m tall
    }
    if (auto* model = sceneObject()->GetComponentInChildren<IEnemyModel>())
        if (auto* ice = copy->FindChild("Ice"))
            if (auto* effect = ice->GetComponent<Engine::ParticleEffect>()) effect->shape().skinnedMeshRenderer.reset(model->meshRenderer());
    _fx.reset(copy);
    return copy;
}

void StatusEffects::SetEmitting(const char* child, bool on, bool& now) {
    if (on == now) return;
    // Noted before the lookup, so a missing child is not searched for again on each frame.
    now = on;
    // Switching off uses only an existing copy; it never creates one just to stop it.
    auto* fx = on ? Fx() : _fx.get();
    auto* o = fx ? fx->FindChild(child) : nullptr;
    auto* effect = o ? o->GetComponent<Engine::ParticleEffect>() : nullptr;
    if (!effect) return;
    if (on) effect->Play();
    else effect->Stop();
}

void StatusEffects::Burst(const char* child) {
    auto* fx = Fx();
    auto* o = fx ? fx->FindChild(child) : nullptr;
    if (auto* effect = o ? o->GetComponent<Engine::ParticleEffect>() : nullptr) {
        // Stopped first so that a burst still running starts over.
        effect->Stop();
        effect->Play();
    }
}

}  // namespace Client::Game
