#pragma once
// Which mesh a renderer draws, as content gives it: a procedural shape with its sizes
// ({"shape": "Box", "size": [1, 2, 1], "center": [0, -1, 0]}) or a mesh asset ({"mesh": {"asset": "assets/meshes/x.json"}}).
#include "engine/core/Math.h"
#include "engine/fx/FxTypes.h"

namespace Engine {

class Mesh;

struct MeshDescription {
    MeshShape shape = MeshShape::None;
    Vec3 size = Vec3::one();  // Box: the three extents; Plane: x and z
    float radius = 0.5f;      // Sphere, Cylinder, Capsule, Cone
    float height = 2.0f;      // Cylinder, Capsule (whole length), Cone
    int segments = 16;        // around the Y axis
    Vec3 center;              // where the shape's centre sits in the renderer's space: a limb's mesh
                              // hangs below the joint its object turns about
    Ref<Mesh> mesh;           // used instead of a shape

    // The mesh described, or null for none. Procedural meshes are built once per distinct
    // description and shared for the life of the process, like assets.
    const Mesh* Resolve() const;

    void Reflect(Reflector& r);
};

}  // namespace Engine
