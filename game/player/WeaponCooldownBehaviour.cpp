/*
 * Fires a weapon from a clip and refills the clip after a timed reload. Entering the behaviour
 * fills the clip and starts the routine on a host component; leaving it stops the routine. The
 * ammunition count lives in the shared WeaponData, where the routine takes from it and restores
 * it.
 */
#include "game/player/WeaponCooldownBehaviour.h"

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "framework/IInjector.h"
#include "game/player/WeaponData.h"

namespace Client::PlayerWeapon {

using namespace Engine;

void WeaponCooldownBehaviour::Bind(IInjector& injector) {
    _weapon = injector.GetInternalLink<IWeapon>();
    _routineHost = injector.GetInternalLink<Component>();
    _weaponData = injector.GetInternalLink<WeaponData>();
}

void WeaponCooldownBehaviour::Enter() {
    _weaponData->clipAmount = _weaponData->clipCapacity;
    _routine = _routineHost->StartRoutine(Process());
}

void WeaponCooldownBehaviour::Exit() { _routine.Stop(); }

Routine WeaponCooldownBehaviour::Process() {
    for (;;) {
        if (_weaponData->clipAmount > 0) {
            if (_weapon->canFire() && Input::Get().pointerHeld()) {
                _weaponData->clipAmount -= 1;
                _weapon->Shot();
                // rateOfFire is used as seconds between shots, so a larger value fires more
                // slowly. The wait also follows the last round, before the reload begins.
                co_await WaitSeconds{_weaponData->rateOfFire};
                co_await WaitFrame{};
            } else {
                co_await WaitFrame{};
            }
            continue;
        }
        // The reload runs to its end whatever the pointer or the fire permission do.
        _isCooldown = true;
        float c = 0;
        while (c < _weaponData->clipCooldown) {
            c += Time::deltaTime();
            // Holds elapsed seconds, not a fraction, and can end slightly above clipCooldown
            // because whole frames are added.
            _cooldown = c;
            co_await WaitFrame{};
        }
        _isCooldown = false;
        _weaponData->clipAmount = _weaponData->clipCapacity;
        if (_weaponData->clipAmount <= 0) co_await WaitFrame{};  // an empty clip set in code must not spin
    }
}

}  // namespace Client::PlayerWeapon
