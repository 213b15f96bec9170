#pragma once
// The clip numbers of a gun: reload time, capacity, pause after each shot and shots left.
#include "engine/content/Reflector.h"
#include "engine/core/Object.h"

namespace Client::PlayerWeapon {

// An Object so that the gun can publish it as an internal link of its injector.
class WeaponData : public Engine::Object {
public:
    float clipCooldown = 1;
    int clipCapacity = 10;
    float rateOfFire = 0.3f;  // a pause in seconds, not a frequency
    int clipAmount = 0;       // run time only

    // A clip of at least one shot and no negative times: anything else would spin the fire routine.
    void Reflect(Engine::Reflector& r);
};

}  // namespace Client::PlayerWeapon
