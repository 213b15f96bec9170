/*
 * Sweeps a box forward from the object in a routine, damaging what it meets on the way. A wave
 * starts either from OnFirstFrame, when _playInStart is set, or from Play; both go through
 * StartWave, which fixes the path and hands it to CollisionWork. _ignoreDamagedObjects carries the
 * objects already met from step to step, while _results is refilled by each one.
 */
#include "game/damage/WaveDamageArea.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "framework/SharedObject.h"
#include "game/damage/IProjectileCollisionHandler.h"
#include "game/services/GameSounds.h"
#include "game/services/LevelStatistics.h"

namespace Client::Weapon {

using namespace Engine;

void WaveDamageArea::Reflect(Reflector& r) {
    Field(r, "_fxBehaviour", _fxBehaviour);
    Field(r, "_damage", _damage);
    Field(r, "_blowMask", _blowMask);
    Field(r, "_blowLength", _blowLength);
    Field(r, "_blowOffset", _blowOffset);
    Field(r, "_lifetime", _lifetime, [](float v) { return v >= 0; }, "a lifetime of 0 seconds or more");
    Field(r, "_collisionStepDuration", _collisionStepDuration, [](float v) { return v >= 0; },
          "a step time of 0 seconds or more");
    Field(r, "_playInStart", _playInStart);
    Field(r, "_impactSound", _impactSound);
}

void WaveDamageArea::OnCreate() {
    _ignoreDamagedObjects.clear();
    // A wave always has effect hooks, the empty ones when none are authored.
    if (!_fxBehaviour) _fxBehaviour = std::make_unique<FxBehaviour>();
    // The object's own injector is reused, or added when it has none, so Bind has one to work
    // with.
    auto* injector = sceneObject()->GetComponent<SharedObject>();
    if (!injector) injector = sceneObject()->AddComponent<SharedObject>();
    _fxBehaviour->Bind(*injector);
}

void WaveDamageArea::OnFirstFrame() {
    if (_playInStart) StartWave();
}

// The transform is set first because StartWave takes the start point and direction from it.
void WaveDamageArea::Play(Vec3 position, Vec3 targetPosition, SceneObject* /*targetObject*/) {
    transform()->SetPositionAndRotation(position, Quat::LookRotation(targetPosition - position, Vec3::up()));
    StartWave();
}

void WaveDamageArea::StartWave() {
    const Transform* t = transform();
    // One unit up and _blowOffset ahead in the object's own space. The sweep gets copies, so
    // moving the object later does not bend its path.
    const Vec3 start = t->TransformPoint({0, 1, _blowOffset});
    StartRoutine(CollisionWork(start, t->forward(), _blowLength, {kBoxWidth, kBoxHeight}, _blowMask,
                               _collisionStepDuration));
    // Also ends a sweep that is still running.
    Engine::Destroy(sceneObject(), _lifetime);
    GameSounds::Play(_impactSound.c_str());
    _fxBehaviour->OnPlay();
}

Routine WaveDamageArea::CollisionWork(Vec3 start, Vec3 direction, float length, Vec2 size, LayerMask mask,
                                      float stepTime) {
    float passed = 0;
    bool hitReported = false;  // the whole sweep is one shot: it counts as a hit once
    const Quat boxRotation = Quat::LookRotation(direction, Vec3::up());
    while (passed < length) {
        // The wait comes before the box, so even the first damage is one step time late.
        co_await WaitSeconds(stepTime);
        // The last box is cut to the length left: a length of 5 gives depths 1.5, 1.5, 1.5 and
        // 0.5, centred at 0.75, 2.25, 3.75 and 4.75.
        const float depth = std::min(kStepLength, length - passed);
        const Vec3 center = start + direction * (passed + depth / 2);
        passed += kStepLength;
        const int n = Physics::OverlapBox(center, {size.x / 2, size.y / 2, depth / 2}, boxRotation, _results, mask);
        for (int i = 0; i < n; ++i) {
            Collider* collider = _results[static_cast<std::size_t>(i)];
            const std::uint64_t k = collider->sceneObject()->id();
            if (std::find(_ignoreDamagedObjects.begin(), _ignoreDamagedObjects.end(), k) != _ignoreDamagedObjects.end())
                continue;
            // Remembered by object rather than collider, and before the handler lookup, so objects
            // that take no damage also cause just one OnContact.
            _ignoreDamagedObjects.push_back(k);
            if (auto* handler = collider->sceneObject()->GetComponent<IProjectileCollisionHandler>()) {
                handler->TakeDamage(_damage, _source.get());
                if (!hitReported) Game::LevelStatistics::ReportHit();
                hitReported = true;
            }
            _fxBehaviour->OnContact(collider);
        }
    }
}

}  // namespace Client::Weapon
