#pragma once
// Small motion helpers.
#include "engine/core/Math.h"

namespace Client::Weapon {

class PhysicExtension {
public:
    // Slows `source` towards zero by |source| * deltaTime * drag, never past zero.
    static Engine::Vec3 Vector3Drag(Engine::Vec3 source, float drag, float deltaTime);
};

}  // namespace Client::Weapon
