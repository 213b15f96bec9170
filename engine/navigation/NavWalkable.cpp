/*
 * Holds a walkable shape in local space and hands it out as world-space triangles when the mesh is
 * made. SetMesh() and the check in Reflect() both test indices against the stored vertices, so
 * AppendTriangles() only offsets them. Creating the component also brings up the navigation system
 * that reads it.
 */
#include "engine/navigation/NavWalkable.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavigationWorld.h"

namespace Engine {

namespace {
bool NonNegative(Vec3 v) { return v.x >= 0 && v.y >= 0 && v.z >= 0; }

// Corner numbers are bits, as AppendTriangles() sets them: 1 is +x, 2 is +y, 4 is +z. Corners 0,
// 1, 3, 2 are thus the face at -z, and corner 5 is (+x, -y, +z).
constexpr int kBoxTriangles[] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
constexpr int kQuadTriangles[] = {0, 1, 3, 0, 3, 2};
}  // namespace

void NavWalkable::size(Vec3 value) {
    _size = {std::max(value.x, 0.0f), std::max(value.y, 0.0f), std::max(value.z, 0.0f)};
}

// Copies the index triples that fit the new vertices; one or two indices left over at the end are
// ignored. With 4 vertices, {0, 1, 2, 2, 3, 4} keeps just the first triangle.
void NavWalkable::SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
    _vertices = std::move(vertices);
    _triangles.clear();
    const int n = static_cast<int>(_vertices.size());
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        if (std::all_of(triangles.begin() + i, triangles.begin() + i + 3, [n](int k) { return k >= 0 && k < n; }))
            _triangles.insert(_triangles.end(), triangles.begin() + i, triangles.begin() + i + 3);
    }
}

void NavWalkable::AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& triangles) const {
    const Mat4 toWorld = transform()->localToWorldMatrix();
    // The lists may already hold other shapes: after 8 earlier vertices, corner 3 of this one is
    // index 11.
    const int base = static_cast<int>(vertices.size());
    const Vec3 h = _size * 0.5f;
    switch (_shape) {
        case NavWalkableShape::Box:
            for (int i = 0; i < 8; ++i) {
                Vec3 corner{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
                vertices.push_back(toWorld.MultiplyPoint3x4(_center + corner));
            }
            for (int k : kBoxTriangles) triangles.push_back(base + k);
            break;
        case NavWalkableShape::Quad:
            for (int i = 0; i < 4; ++i) {
                Vec3 corner{(i & 1) ? h.x : -h.x, 0, (i & 2) ? h.z : -h.z};
                vertices.push_back(toWorld.MultiplyPoint3x4(_center + corner));
            }
            for (int k : kQuadTriangles) triangles.push_back(base + k);
            break;
        case NavWalkableShape::Mesh:
            for (Vec3 v : _vertices) vertices.push_back(toWorld.MultiplyPoint3x4(_center + v));
            for (int k : _triangles) triangles.push_back(base + k);
            break;
    }
}

void NavWalkable::Reflect(Reflector& r) {
    Field(r, "shape", _shape);
    Field(r, "size", _size, NonNegative, "a size of 0 or more on each axis");
    Field(r, "center", _center);
    Field(r, "vertices", _vertices);
    // Comes after "vertices" because the check measures the indices against _vertices as it stands
    // then.
    Field(r, "triangles", _triangles,
          [this](const std::vector<int>& t) {
              const int n = static_cast<int>(_vertices.size());
              return t.size() % 3 == 0 && std::all_of(t.begin(), t.end(), [n](int k) { return k >= 0 && k < n; });
          },
          "three vertex indices per triangle, each naming one of \"vertices\"");
}

// The system has to exist before the scene-loaded hook runs, or the mesh would not be built.
void NavWalkable::OnCreate() { sceneObject()->world()->System<NavigationWorld>(); }

}  // namespace Engine
