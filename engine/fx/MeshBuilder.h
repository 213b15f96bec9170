#pragma once
// Procedural meshes, centred on the origin with Y up. Flat faces get their own vertices so normals
// stay sharp; round shapes repeat the seam column so uvs wrap cleanly.
#include <memory>

#include "engine/fx/Mesh.h"

namespace Engine::MeshBuilder {

std::unique_ptr<Mesh> Box(Vec3 size);
// In the XZ plane, facing up; size is (x extent, z extent).
std::unique_ptr<Mesh> Plane(Vec2 size);
// `segments` around the Y axis (3 or more); a sphere has segments/2 rings.
std::unique_ptr<Mesh> Sphere(float radius, int segments);
std::unique_ptr<Mesh> Cylinder(float radius, float height, int segments);
// `height` is the whole length, caps included; it is at least 2 * radius.
std::unique_ptr<Mesh> Capsule(float radius, float height, int segments);
// Base circle at -height/2, apex at +height/2.
std::unique_ptr<Mesh> Cone(float radius, float height, int segments);

}  // namespace Engine::MeshBuilder
