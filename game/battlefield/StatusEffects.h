#pragma once
// What element hits leave on an enemy besides damage: ice slows and, stacked, freezes; fire burns
// over time; lightning jumps to the nearest enemies; earth pushes back along the road and stuns.
// The enemy hands it every hit that its filter let through; strengths come from the element
// (ElementEffect, at the element's weapon level). It changes the agent's speed factor and the
// animation speed (a frozen or stunned enemy neither walks nor strikes), and shows the effects on
// the body: a tint, frost, embers, dust and sparks from the effects service's status template.
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/fx/Renderer.h"
#include "game/progression/ElementEffect.h"

namespace Client::Game {

class Enemy;

class StatusEffects : public Engine::Component {
public:
    using Effect = Playerr::Skills::ElementEffect;
    static constexpr double kBurnTick = 0.5;
    // A knock-back is spread over this long, so that it reads as a shove rather than a jump.
    static constexpr double kPushSeconds = 0.15;
    // Colliders looked at around an enemy for a lightning chain (the ground and props among them).
    static constexpr int kChainSearch = 64;
    static constexpr float kStaggerDegrees = 14;

    // After a hit's damage on a living enemy: the effect of the source's element (a SkillModel) at
    // its weapon level. Other sources do nothing.
    void Apply(int damage, Engine::Object* source);
    // Every effect ends at once and the body looks, walks and strikes as before (a death).
    void End();

    int chillStacks() const { return _stacks; }
    bool frozen() const { return _frozenUntil > _now; }
    bool stunned() const { return _stunnedUntil > _now; }
    bool burning() const { return _burnUntil > _now; }
    // Frozen or stunned: it neither walks nor strikes.
    bool holdsStill() const { return frozen() || stunned(); }
    // The share of its speed it moves and animates at.
    float speedFactor() const;
    // Burn damage still to come if nothing renews or ends the burn.
    int burnDamageLeft() const;

protected:
    void OnCreate() override;
    void OnDeactivate() override;
    void OnUpdate() override;

private:
    enum class Look { None, Chill, Frozen, Burn, Stun };

    void Chill(const Effect::Level& e);
    void Burn(const Effect::Level& e, Engine::Object* source);
    void Chain(const Effect::Level& e, int damage, Engine::Object* source);
    void Knock(const Effect::Level& e);
    // Deals the burn owed up to `until`.
    void SettleBurn(double until);
    void Refresh();
    void ShowLook(Look look);
    // `tint` multiplies the body's colour, `glow` adds to its emission.
    void Tint(Engine::Color tint, Engine::Color glow);
    void Untint();
    // A stunned body leans back, staggered; upright again otherwise.
    void Lean(bool back);
    void SetEmitting(const char* child, bool on, bool& now);
    void Burst(const char* child);
    Engine::SceneObject* Fx();

    Engine::Ref<Enemy> _enemy;
    double _now = 0;
    bool _active = false;  // some effect or push is running: the frame has work
    int _stacks = 0;
    float _slowPerStack = 0;
    int _stacksToFreeze = 0;
    double _stacksUntil = 0;
    double _frozenUntil = 0;
    float _freezeDuration = 0;
    double _stunnedUntil = 0;
    double _burnStart = 0, _burnUntil = 0, _nextBurnTick = 0;
    float _burnPerSecond = 0;
    int _burnDealt = 0;
    Engine::Ref<Engine::Object> _burnSource;
    Engine::Vec3 _push;  // still to move, metres
    Engine::Vec3 _pushStep;  // per second
    float _appliedFactor = 1;
    bool _frost = false, _ice = false, _embers = false, _daze = false;  // emitting
    bool _leaning = false;
    Engine::Quat _uprightRotation;  // of the model, while it leans
    std::vector<Engine::Ref<Engine::Animator>> _animators;  // found on the first change of speed
    std::vector<Engine::Ref<Engine::Renderer>> _tinted;
    std::vector<Engine::Color> _savedColors, _savedGlows;
    Engine::Ref<Engine::SceneObject> _fx;
};

}  // namespace Client::Game
