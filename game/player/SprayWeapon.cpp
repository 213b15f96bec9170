/*
 * Runs a small state machine for a held spray. Each update turns the spray direction towards the
 * view, aims the visible stream, then moves between Idle, Fire and Cooldown by the pointer and the
 * time spent in the state. Entering Fire starts the effect and a repeating call to Shot, and
 * leaving it stops both, so damage rays follow their own timer while updates only steer them.
 * Stream and rays share _currentDirection and the same aim assist.
 */
#include "game/player/SprayWeapon.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/damage/IProjectileCollisionHandler.h"
#include "game/services/GameSounds.h"
#include "game/services/LevelStatistics.h"
#include "game/player/AimAssist.h"

namespace Client::PlayerWeapon {

// Scales the live fields in place, so a second call would compound with the first, and rateScale
// has to be above 0. A rateScale of 2 turns a period of 0.3 seconds into 0.15 and a cooldown of 1
// second into 0.5; the spray time stays as it is.
void SprayWeapon::ApplyRanks(float damageScale, float rateScale) {
    _damage = ScaledDamage(_damage, damageScale);
    _shotPeroid /= rateScale;
    _cooldownDuration /= rateScale;
}

using namespace Engine;

void SprayWeapon::Reflect(Reflector& r) {
    Field(r, "_fx", _fx);
    Field(r, "_damage", _damage);
    Field(r, "_cooldownDuration", _cooldownDuration, [](float v) { return v >= 0; }, "a cooldown of 0 seconds or more");
    Field(r, "_fireDuration", _fireDuration, [](float v) { return v >= 0; }, "a spray time of 0 seconds or more");
    Field(r, "_shotPeroid", _shotPeroid, [](float v) { return v > 0; }, "a shot period above 0 seconds");
    Field(r, "_raycastMask", _raycastMask);
    Field(r, "_alingSprayDirectionSpeed", _alingSprayDirectionSpeed);
    Field(r, "_shotSound", _shotSound);
    Field(r, "_impactSound", _impactSound);
}

void SprayWeapon::OnActivate() {
    _currentDirection = transform()->rotation();
    _state = State::Idle;
    _stateTime = 0;
}

void SprayWeapon::OnDeactivate() {
    // Timed calls outlive deactivation: a switched-off spray must not keep casting rays.
    if (_state == State::Fire) FireExit();
    _state = State::None;
}

bool SprayWeapon::WantsFire() const { return _canFire && Input::Get().pointerHeld(); }

void SprayWeapon::OnUpdate() {
    const float dt = Time::deltaTime();
    // The spray lags behind fast turns of the view.
    const Quat target = transform()->rotation();
    const float angle = Angle(_currentDirection, target);
    const float step = _alingSprayDirectionSpeed * dt;
    // A turn no larger than this frame's step lands exactly on the target, which also avoids
    // dividing by a zero angle. A larger one covers step / angle of the way, so the turning speed
    // is constant: with an angle of 40 and a step of 10 it goes a quarter of the way.
    _currentDirection = angle <= step || angle <= 0 ? target : Slerp(_currentDirection, target, step / angle);

    _stateTime += dt;
    if (_state == State::Fire) AimStream();
    switch (_state) {
        case State::Idle:
            if (WantsFire()) SetState(State::Fire);
            break;
        case State::Fire:
            // Release is tested before the time limit, so letting go in time leads to Idle without
            // a cooldown.
            if (!WantsFire())
                SetState(State::Idle);
            else if (_stateTime > _fireDuration)
                SetState(State::Cooldown);
            break;
        case State::Cooldown:
            // Letting go does not shorten the cooldown, and a pointer still held at its end starts
            // the next spray without a new press.
            if (_stateTime > _cooldownDuration) SetState(WantsFire() ? State::Fire : State::Idle);
            break;
        case State::None: break;
    }
}

void SprayWeapon::AimStream() {
    auto* fx = _fx.get();
    if (!fx) return;
    Transform* stream = fx->transform();
    const Vec3 forward = _currentDirection * Vec3::forward();
    // The target is picked from the weapon's position, but the stream is turned from its own, so a
    // nozzle set off to one side still points at it.
    if (auto target = AimAssist::Target(transform()->position(), forward, _raycastMask, kRayDistance))
        stream->rotation(Quat::LookRotation(*target - stream->position(), Vec3::up()));
    else
        stream->rotation(_currentDirection);
}

void SprayWeapon::SetState(State state) {
    if (state == State::Fire) {
        FireEnter();
        if (_state == State::Fire) FireExit();
    } else if (_state == State::Fire) {
        FireExit();
    }
    _state = state;
    // The clock restarts on each change, as the duration tests and cooldownNormalized count from
    // the start of the state.
    _stateTime = 0;
}

void SprayWeapon::FireEnter() {
    if (auto* fx = _fx.get()) fx->Play();
    // Every entry starts the period anew, so presses shorter than it cast no ray.
    _shotCall = InvokeRepeating([this] { Shot(); }, _shotPeroid, _shotPeroid);
}

void SprayWeapon::FireExit() {
    CancelInvoke(_shotCall);
    _shotCall = 0;
    if (auto* fx = _fx.get()) fx->Stop();
}

void SprayWeapon::Shot() {
    // Each damage ray is one shot of the spray in the level's statistics, and one puff of its sound.
    GameSounds::Play(_shotSound.c_str());
    Game::LevelStatistics::ReportShot();
    const Vec3 origin = transform()->position();
    const Vec3 direction = AimAssist::Bend(origin, _currentDirection * Vec3::forward(), _raycastMask, kRayDistance);
    RaycastHit hit;
    if (!Physics::Raycast(origin, direction, hit, kRayDistance, _raycastMask))
        return;
    // The handler is sought on the very object that owns the collider. Anything without one still
    // stops the ray, but gives no damage, impact sound or reported hit.
    if (auto* handler = hit.collider->sceneObject()->GetComponent<Weapon::IProjectileCollisionHandler>()) {
        handler->TakeDamage(_damage, _source.get());
        GameSounds::Play(_impactSound.c_str());
        Game::LevelStatistics::ReportHit();
    }
}

}  // namespace Client::PlayerWeapon
