/*
 * Accumulates the time the pointer is held and launches a projectile whenever it passes the
 * period. Releasing resets the count, so the first shot of each press comes only after a full
 * period.
 */
#include "game/player/ShotBehaviour.h"

#include <cmath>

#include "engine/content/Content.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/damage/Projectile.h"

namespace Client::PlayerWeapon {

using namespace Engine;

void ShotBehaviour::Reflect(Reflector& r) {
    Field(r, "_shotPeriod", _shotPeriod, [](float v) { return v > 0; }, "a shot period above 0 seconds");
    Field(r, "_force", _force);
    Field(r, "_projectileTemplate", _projectileTemplate);
    Field(r, "_shotPoint", _shotPoint);
}

void ShotBehaviour::Tick() {
    if (Input::Get().pointerHeld())
        _time += Time::deltaTime();
    else
        _time = 0;
    if (_time <= _shotPeriod) return;
    // Keeps the remainder so the rhythm doesn't drift: with a period of 1, 1.25 leaves 0.25. A
    // long frame reaching 2.5 still gives one shot and leaves 0.5.
    _time = std::fmod(_time, _shotPeriod);
    Transform* point = _shotPoint.get();
    if (!point || !_projectileTemplate) return;
    if (auto* projectile = Instantiate<Weapon::Projectile>(_projectileTemplate, point->position(), Quat::identity()))
        projectile->velocity(point->forward() * _force);
}

}  // namespace Client::PlayerWeapon
