#include "game/player/RemoteWeapon.h"

#include "engine/content/Content.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "framework/SharedLink.h"
#include "game/damage/IAreaDamage.h"
#include "game/damage/IDamageComponent.h"
#include "game/damage/ISourceDamageComponent.h"
#include "game/services/GameSounds.h"
#include "game/player/PlayerWeaponConnector.h"

namespace Client::PlayerWeapon {

void RemoteWeapon::ApplyRanks(float damageScale, float rateScale) {
    _damage = ScaledDamage(_damage, damageScale);
    _cooldownDuration /= rateScale;
}

using namespace Engine;

void RemoteWeapon::Reflect(Reflector& r) {
    Field(r, "_projectile", _projectile);
    Field(r, "_damage", _damage);
    Field(r, "_cooldownDuration", _cooldownDuration, [](float v) { return v >= 0; }, "a cooldown of 0 seconds or more");
    Field(r, "_rayMask", _rayMask);
    Field(r, "_rotateSetMethod", _rotateSetMethod);
    Field(r, "_fireTrigger", _fireTrigger);
    Field(r, "_shotSound", _shotSound);
}

void RemoteWeapon::OnCreate() {
    // External links are process-wide: the injector would only forward to the registry.
    _camera.reset(SharedLink::GetLink<Camera>());
    _playerWeaponConnector.reset(sceneObject()->GetComponentInParent<PlayerWeaponConnector>());
    _effectRadius = ReadEffectRadius();
}

float RemoteWeapon::ReadEffectRadius() const {
    if (!_projectile) return 0;
    // A copy under an inactive holder is never created, so it neither acts nor plays a sound; it
    // only carries its loaded fields, and goes with the holder at the end of the frame.
    SceneObject* holder = World::Current().CreateObject("EffectRadiusProbe", transform());
    holder->SetActive(false);
    SceneObject* copy = Instantiate(_projectile, holder->transform());
    auto* area = copy ? copy->GetComponent<Weapon::IAreaDamage>() : nullptr;
    const float radius = area ? area->radius() : 0;
    Engine::Destroy(holder);
    return radius;
}

bool RemoteWeapon::LandingPreview(Vec3& point) const {
    if (_fireTrigger != FireTrigger::MouseUp || !_canFire || _isCooldown || !Input::Get().pointerHeld()) return false;
    return FindTargetPoint(point);
}

void RemoteWeapon::OnActivate() { StartRoutine(Work()); }

// A release is visible for a single frame, so with MouseUp a release during the cooldown is lost,
// whereas a pointer still held with MousePress fires again once the cooldown ends.
bool RemoteWeapon::FireTriggerTest() const {
    switch (_fireTrigger) {
        case FireTrigger::MousePress: return Input::Get().pointerHeld();
        case FireTrigger::MouseUp: return Input::Get().pointerReleasedThisFrame();
    }
    return false;
}

Routine RemoteWeapon::Work() {
    for (;;) {
        if (!(_canFire && FireTriggerTest())) {
            co_await WaitFrame{};
            continue;
        }
        Shot();
        // A shot that found no target cools down all the same.
        _isCooldown = true;
        float c = 0;
        // A duration of 0 skips the loop and with it the division. The last fraction may pass 1:
        // with a duration of 1 and frames of 0.4 seconds it goes 0.4, 0.8, 1.2.
        while (c < _cooldownDuration) {
            c += Time::deltaTime();
            _cooldownNormalized = c / _cooldownDuration;
            co_await WaitFrame{};
        }
        _isCooldown = false;
        // Without this wait a cooldown of 0 would loop forever within one frame, as the trigger
        // would still read true.
        co_await WaitFrame{};
    }
}

bool RemoteWeapon::FindTargetPoint(Vec3& point) const {
    const Transform* t = transform();
    const Vec3 origin = t->position();
    const Vec3 forward = t->forward();
    RaycastHit hit;
    if (auto* connector = _playerWeaponConnector.get()) {
        // An aimed enemy puts the effect on the ground below it, not on the enemy. Seen from above,
        // the ray meets the enemy's top, and the ray down from there meets the enemy's own body
        // first: that hit is passed through.
        if (connector->EnemyRaycast(origin, forward, hit, kAimDistance)) {
            RaycastHit ground;
            Vec3 from = hit.point;
            for (int tries = 0; tries < 3 && connector->GroundRaycast(from, Vec3::down(), ground, kGroundDistance); ++tries) {
                if (ground.collider != hit.collider) {
                    point = ground.point;
                    return true;
                }
                from = ground.point + Vec3::down() * kPassThroughStep;
            }
        }
    }
    if (Physics::Raycast(origin, forward, hit, kAimDistance, _rayMask)) {
        point = hit.point;
        return true;
    }
    return false;
}

Quat RemoteWeapon::EffectRotation(Vec3 target) const {
    const Transform* t = transform();
    switch (_rotateSetMethod) {
        case RotateSetMethod::CameraAngle: {
            Vec3 flat = t->forward();
            flat.y = 0;
            return Quat::LookRotation(flat, Vec3::up());
        }
        case RotateSetMethod::DirectionFromCamera: {
            const Vec3 p = t->position();
            // Height is dropped so the effect stays upright: from (0, 2, 0) to a target at (3, 5,
            // 4) it faces along (3, 0, 4).
            return Quat::LookRotation({target.x - p.x, 0, target.z - p.z}, Vec3::up());
        }
        case RotateSetMethod::Identity: break;
    }
    return Quat::identity();
}

void RemoteWeapon::Shot() {
    Vec3 target;
    if (!FindTargetPoint(target)) return;
    SceneObject* copy = _projectile ? Instantiate(_projectile, target, EffectRotation(target)) : nullptr;
    if (copy) {
        // Set right after creation: the effects read them on their first frame or at their impact.
        if (auto* damage = copy->GetComponent<Weapon::IDamageComponent>()) damage->value(_damage);
        if (auto* source = copy->GetComponent<Weapon::ISourceDamageComponent>()) source->source(_source.get());
    }
    GameSounds::Play(_shotSound.c_str());
    if (auto* connector = _playerWeaponConnector.get()) connector->SendShotMessage();
}

}  // namespace Client::PlayerWeapon
