/*
 * Shortens a vector in proportion to its length and keeps its direction.
 */
#include "game/damage/PhysicExtension.h"

namespace Client::Weapon {

Engine::Vec3 PhysicExtension::Vector3Drag(Engine::Vec3 source, float drag, float deltaTime) {
    float length = source.magnitude();
    float step = length * deltaTime * drag;
    // True once deltaTime * drag reaches 1, and also for a zero vector, which has no direction to
    // normalize.
    if (step >= length) return Engine::Vec3::zero();
    return source - source.normalized() * step;
}

}  // namespace Client::Weapon
