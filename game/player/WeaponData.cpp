/*
 * Ties the three content-set clip numbers to the range each must keep; clipAmount is left out
 * because it changes only at run time.
 */
#include "game/player/WeaponData.h"

namespace Client::PlayerWeapon {

void WeaponData::Reflect(Engine::Reflector& r) {
    Engine::Field(r, "clipCooldown", clipCooldown, [](float v) { return v >= 0; }, "a reload time of 0 seconds or more");
    Engine::Field(r, "clipCapacity", clipCapacity, [](int v) { return v >= 1; }, "a clip of 1 shot or more");
    Engine::Field(r, "rateOfFire", rateOfFire, [](float v) { return v >= 0; }, "a pause of 0 seconds or more");
}

}  // namespace Client::PlayerWeapon
