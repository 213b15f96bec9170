#pragma once
// Enums shared by the effects module (meshes, materials, particle effects) and its registration.
#include <array>

#include "engine/content/Reflector.h"

namespace Engine {

// Procedural mesh shapes; None means "no procedural shape" (a mesh asset, or nothing).
enum class MeshShape { None, Box, Sphere, Cylinder, Capsule, Cone, Plane };

// Where live particles are kept: World leaves them behind when the effect moves, Local carries them.
enum class ParticleSimulationSpace { Local, World };

enum class EmissionShapeType { Sphere, Cone, SkinnedMeshRenderer };

enum class EmitFrom { Volume, Surface };

template <>
struct EnumNames<MeshShape> {
    static constexpr std::array<EnumEntry, 7> entries{{{"None", 0},
                                                       {"Box", 1},
                                                       {"Sphere", 2},
                                                       {"Cylinder", 3},
                                                       {"Capsule", 4},
                                                       {"Cone", 5},
                                                       {"Plane", 6}}};
};
template <>
struct EnumNames<ParticleSimulationSpace> {
    static constexpr std::array<EnumEntry, 2> entries{{{"Local", 0}, {"World", 1}}};
};
template <>
struct EnumNames<EmissionShapeType> {
    static constexpr std::array<EnumEntry, 3> entries{{{"Sphere", 0}, {"Cone", 1}, {"SkinnedMeshRenderer", 2}}};
};
template <>
struct EnumNames<EmitFrom> {
    static constexpr std::array<EnumEntry, 2> entries{{{"Volume", 0}, {"Surface", 1}}};
};

// Content colours: every component in [0, 1] (catches colours written as 0..255).
inline bool IsUnitColor(Color c) {
    auto unit = [](float v) { return v >= 0 && v <= 1; };
    return unit(c.r) && unit(c.g) && unit(c.b) && unit(c.a);
}
inline constexpr const char* kUnitColorExpected = "a colour with components from 0 to 1";

// Registers Mesh, Material, Renderer, MeshRenderer, SkinnedMeshRenderer and ParticleEffect.
void RegisterFxTypes();

}  // namespace Engine
