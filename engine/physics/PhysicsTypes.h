#pragma once
// Registration of the physics components, and the enums and constants the physics folder shares.
#include <array>

#include "engine/content/Reflector.h"

namespace Engine {

// The local axis along which a capsule's length runs.
enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

template <>
struct EnumNames<CapsuleDirection> {
    static constexpr std::array<EnumEntry, 3> entries{{{"X", 0}, {"Y", 1}, {"Z", 2}}};
};

inline constexpr LayerMask kAllLayers{0xFFFFFFFFu};
// Longest ray a cast traces; longer (or infinite) limits are cut to it.
inline constexpr float kMaxRayDistance = 100000.0f;

// Registers BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, Rigidbody and the base Collider.
void RegisterPhysicsTypes();

}  // namespace Engine
