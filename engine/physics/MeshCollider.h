#pragma once
// A static triangle-mesh collider: `vertices` in the object's local frame and `indices` in threes,
// one triangle each. It never carries a rigid body; it follows its transform like any collider.
#include <string>
#include <vector>

#include "engine/physics/Collider.h"

namespace Engine {

class MeshCollider : public Collider {
public:
    const std::vector<Vec3>& vertices() const { return _vertices; }
    const std::vector<int>& indices() const { return _indices; }
    // Throws std::invalid_argument when the indices do not make whole triangles of those vertices.
    void SetMesh(std::vector<Vec3> vertices, std::vector<int> indices);
    // Empty when the mesh is usable, else what was expected.
    static std::string CheckMesh(const std::vector<Vec3>& vertices, const std::vector<int>& indices);

    void Reflect(Reflector& r) override;
    std::string ValidateContent() const override { return CheckMesh(_vertices, _indices); }

private:
    std::vector<Vec3> _vertices;
    std::vector<int> _indices;
};

}  // namespace Engine
