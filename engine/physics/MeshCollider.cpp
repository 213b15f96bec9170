/*
 * Holds a triangle mesh and the check that it is usable. SetMesh checks before it moves either
 * array, so a throw leaves the old mesh in place, while Reflect hands over the fields without a
 * condition.
 */
#include "engine/physics/MeshCollider.h"

#include <cmath>
#include <stdexcept>

#include "engine/content/Reflector.h"

namespace Engine {

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
    std::string problem = CheckMesh(vertices, indices);
    if (!problem.empty()) throw std::invalid_argument("MeshCollider.SetMesh: expected " + problem);
    _vertices = std::move(vertices);
    _indices = std::move(indices);
    ShapeChanged();
}

std::string MeshCollider::CheckMesh(const std::vector<Vec3>& vertices, const std::vector<int>& indices) {
    // An empty mesh passes, as 0 % 3 is 0.
    if (indices.size() % 3 != 0) return "indices in threes, one triangle each";
    for (Vec3 v : vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return "finite vertices";
    // With 4 vertices, indices 0 to 3 pass and -1 or 4 fails.
    for (int i : indices)
        if (i < 0 || static_cast<std::size_t>(i) >= vertices.size())
            return "each index naming one of the " + std::to_string(vertices.size()) + " vertices";
    return {};
}

void MeshCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    Field(r, "vertices", _vertices);
    Field(r, "indices", _indices);
}

}  // namespace Engine
