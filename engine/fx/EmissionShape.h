#pragma once
// Where a particle effect's particles start and which way they fly: a sphere, a cone, or the
// vertices of a skinned mesh.
#include "engine/fx/FxTypes.h"
#include "engine/fx/SkinnedMeshRenderer.h"

namespace Engine {

struct EmissionShape {
    EmissionShapeType type = EmissionShapeType::Sphere;
    // Sphere: its radius; Cone: the radius of its base disc.
    float radius = 1.0f;
    // Cone: the half-angle in degrees between the cone's axis (the effect's forward) and its side.
    float angle = 25.0f;
    // Sphere: inside the ball or on its surface; Cone: inside the base disc or on its rim.
    EmitFrom emitFrom = EmitFrom::Volume;
    // SkinnedMeshRenderer: particles start on its deformed vertices and fly along their normals.
    // While it is empty (or destroyed) they start at the effect's origin in random directions.
    Ref<SkinnedMeshRenderer> skinnedMeshRenderer;

    struct Sample {
        Vec3 position;
        Vec3 direction;  // unit length
        bool world;      // in world space; else in the effect's local space
    };
    Sample Next();

    void Reflect(Reflector& r);
};

}  // namespace Engine
