/*
 * Takes blows at the door and carries health between levels through the key-value store.
 * OnActivate reads the stored value, repairs it if needed and sets the current health from it;
 * OnDeactivate writes the current health back. TakeDamage handles shake, sounds and statistics
 * while the old health is still known, and only then passes the damage to Health.
 */
#include "game/battlefield/Castle.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Reflector.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/store/KeyValueStore.h"
#include "framework/SharedObject.h"
#include "game/battlefield/Enemy.h"
#include "game/services/GameSounds.h"
#include "game/services/LevelStatistics.h"
#include "game/services/SaveKeys.h"

namespace Client::Game {

void Castle::OnCreate() {
    // External links are process-wide; an injector on the object is the usual way in.
    if (auto* injector = sceneObject()->GetComponent<SharedObject>())
        _cameraShake.reset(injector->GetExternalLink<CameraShake>());
    else
        _cameraShake.reset(SharedLink::GetLink<CameraShake>());
}

void Castle::OnActivate() {
    if (!_useLevelSharedHealth) return;
    int stored = levelSharedHealth();
    if (stored < 0) {
        // Health only falls to 0: a value below is damaged data, and would keep the door from falling.
        Engine::Log::Error("Castle(healthOutOfRange=" + std::to_string(stored) + ")");
        // The damaged value is set aside under the key from SaveKeys::Bad before the real key is
        // overwritten below.
        Engine::KeyValueStore::Current().SetInt(SaveKeys::Bad(SaveKeys::kCastleHealth), stored);
        stored = 0;
    }
    // 0 means no castle stored yet, or the last one fell: start full.
    if (stored == 0) {
        stored = _health.max();
        levelSharedHealth(stored);
    }
    _health.ResetCurrent(stored);
}

void Castle::OnDeactivate() { levelSharedHealth(_health.current()); }

int Castle::levelSharedHealth() const { return Engine::KeyValueStore::Current().GetInt(SaveKeys::kCastleHealth, 0); }

void Castle::levelSharedHealth(int value) { Engine::KeyValueStore::Current().SetInt(SaveKeys::kCastleHealth, value); }

Engine::Vec3 Castle::GetAttackPoint(Engine::Vec3 position) const {
    Engine::Vec3 p = transform()->position();
    // With a _sizeX of 4 the x lies within 2 on either side of the castle's. Each call draws anew,
    // which spreads attackers along the door.
    return {p.x + Engine::Random::Range(-0.5f * _sizeX, 0.5f * _sizeX), position.y, p.z};
}

void Castle::TakeDamage(int damage, const Enemy* attacker) {
    if (_health.current() != 0)
        if (auto* shake = _cameraShake.get()) shake->Shake();
    // A blow of 0 damage shakes the camera above but makes no sound and is not counted.
    if (_health.current() != 0 && damage > 0) {
        GameSounds::PlayDoorBlow(static_cast<float>(_health.current()) / static_cast<float>(std::max(1, _health.max())));
        if (attacker) GameSounds::PlayGrunt(_blows);
        ++_blows;
        // Only health that was really there is reported: a blow of 30 on a door with 12 left
        // counts as 12. This needs the health from before Take.
        LevelStatistics::ReportDoorDamage(std::min(damage, _health.current()), attacker && !attacker->InView());
    }
    _health.Take(damage);
}

std::string Castle::ValidateContent() const {
    return _health.max() > 0 ? std::string() : std::string("a _health with a _max above 0");
}

void Castle::Reflect(Engine::Reflector& r) {
    Engine::Field(r, "_health", _health);
    Engine::Field(r, "_useLevelSharedHealth", _useLevelSharedHealth);
    Engine::Field(r, "_sizeX", _sizeX, [](float v) { return v >= 0 && std::isfinite(v); }, "a door width of 0 or more");
}

}  // namespace Client::Game
