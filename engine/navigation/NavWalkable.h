#pragma once
// Marks geometry on its object as ground that navigation agents may walk: a box, a flat quad or
// inline triangles, placed by the object's transform. Read when the navigation mesh is built.
#include <array>
#include <vector>

#include "engine/content/Reflector.h"
#include "engine/core/Component.h"

namespace Engine {

enum class NavWalkableShape { Box, Quad, Mesh };
template <>
struct EnumNames<NavWalkableShape> {
    static constexpr std::array<EnumEntry, 3> entries{{{"Box", 0}, {"Quad", 1}, {"Mesh", 2}}};
};

class NavWalkable : public Component {
public:
    NavWalkableShape shape() const { return _shape; }
    void shape(NavWalkableShape value) { _shape = value; }
    // Box: full extent; Quad: x by z, lying in the local y = center.y plane. Not used by Mesh.
    Vec3 size() const { return _size; }
    void size(Vec3 value);
    Vec3 center() const { return _center; }
    void center(Vec3 value) { _center = value; }
    // Mesh: local vertices and three indices per triangle. Out-of-range triangles are dropped.
    void SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles);

    // The shape's triangles in world space, appended.
    void AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& triangles) const;

    void Reflect(Reflector& r) override;

protected:
    void OnCreate() override;

private:
    NavWalkableShape _shape = NavWalkableShape::Quad;
    Vec3 _size{10, 0, 10};
    Vec3 _center;
    std::vector<Vec3> _vertices;
    std::vector<int> _triangles;
};

}  // namespace Engine
