#pragma once
// Triangle mesh data ready for drawing and emission: vertices, normals, uvs, indices, bounds, and
// an optional bone per vertex for skinning. Also an asset: a mesh file with inline arrays.
#include <vector>

#include "engine/content/Reflector.h"
#include "engine/core/Math.h"

namespace Engine {

// Axis-aligned box.
struct Bounds {
    Vec3 min, max;
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    constexpr bool operator==(const Bounds&) const = default;
};

class Mesh : public Asset {
public:
    // Triangles wind so that Cross(b - a, c - a) points out of the front face.
    const std::vector<Vec3>& vertices() const { return _vertices; }
    const std::vector<Vec3>& normals() const { return _normals; }
    const std::vector<Vec2>& uvs() const { return _uvs; }
    const std::vector<int>& indices() const { return _indices; }
    // Empty, or one bone index per vertex (into a skinned renderer's bone list).
    const std::vector<int>& boneIndices() const { return _boneIndices; }
    const Bounds& bounds() const { return _bounds; }
    int vertexCount() const { return static_cast<int>(_vertices.size()); }
    int triangleCount() const { return static_cast<int>(_indices.size() / 3); }

    // Setting vertices recomputes the bounds; the other arrays must match their count.
    void vertices(std::vector<Vec3> v);
    void normals(std::vector<Vec3> n) { _normals = std::move(n); }
    void uvs(std::vector<Vec2> uv) { _uvs = std::move(uv); }
    void indices(std::vector<int> i) { _indices = std::move(i); }
    void boneIndices(std::vector<int> b) { _boneIndices = std::move(b); }
    // Smooth normals: each vertex gets the area-weighted mean of its triangles' normals.
    void RecalculateNormals();

    // A file without normals gets smooth ones; uvs may be left out.
    void Reflect(Reflector& r) override;

private:
    void RecalculateBounds();

    std::vector<Vec3> _vertices;
    std::vector<Vec3> _normals;
    std::vector<Vec2> _uvs;
    std::vector<int> _indices;
    std::vector<int> _boneIndices;
    Bounds _bounds;
};

}  // namespace Engine
