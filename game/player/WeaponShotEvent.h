#pragma once
// The player's internal message that a weapon has just fired; its arrival is the whole message.
namespace Client::PlayerWeapon {

struct WeaponShotEvent {};

}  // namespace Client::PlayerWeapon
