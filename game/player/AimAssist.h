#pragma once
// Aim assist for the stream and the bullets: a shot aimed a few degrees off a living enemy bends onto
// it, so that a player sweeping the view lands hits a marksman would. The "Aim assist" setting
// switches it (on when no settings are made, as in a fresh game).
#include <optional>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace Client::PlayerWeapon::AimAssist {

// How far from the aiming line, in degrees, an enemy's body may be and still draw the shot (measured
// to its surface: an attacker right below the view at the door is big, and counts as near). Measured on level 1: a player who holds the spray and sweeps the view over the road and the
// door kills 2 of 12 with 4 degrees and 11 of 12 with 8, while the good built-in player's battles
// stay as they were.
constexpr float kConeDegrees = 8.0f;

bool Enabled();

// Where a shot from `eye` along `forward` should go: the point of the body's core (a capsule's axis)
// nearest the aiming line, of the living enemy whose body passes nearest it within the cone, within `maxDistance`, that a ray under `mask` meets
// before anything else. None when assist is off, when the straight ray already meets an enemy, or
// when no enemy qualifies.
std::optional<Engine::Vec3> Target(Engine::Vec3 eye, Engine::Vec3 forward, Engine::LayerMask mask, float maxDistance);

// `forward` (a unit vector) turned onto Target's point, else unchanged.
Engine::Vec3 Bend(Engine::Vec3 eye, Engine::Vec3 forward, Engine::LayerMask mask, float maxDistance);

}  // namespace Client::PlayerWeapon::AimAssist
