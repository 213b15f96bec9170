#pragma once
// Triangle mesh data ready for drawing and emission: vertices, normals, uvs, indices, bounds, an
// optional colour per vertex, and an optional skeleton with a bone per vertex for skinning. Also an
// asset: a mesh file with inline arrays, or with parts (procedural shapes placed on its bones) that
// are built into those arrays when the file is read.
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Reflector.h"
#include "engine/core/Math.h"
#include "engine/fx/MeshDescription.h"

namespace Engine {

// Axis-aligned box.
struct Bounds {
    Vec3 min, max;
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    constexpr bool operator==(const Bounds&) const = default;
};

// A bone of a mesh's skeleton and its rest pose, relative to its parent bone (to the mesh's own
// space when it has none). A parent comes before its children.
struct MeshBone {
    std::string name;
    int parent = -1;
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();

    Mat4 restLocal() const { return Mat4::TRS(position, rotation, scale); }
    void Reflect(Reflector& r);
};

// A procedural shape (not a mesh file) on a bone, with one colour for all its vertices. It sits in the bone's rest
// space: the bone places and turns it, the shape's centre offsets it.
struct MeshPart {
    MeshDescription shape;
    std::string bone;
    Color color;

    void Reflect(Reflector& r);
};

class Mesh : public Asset {
public:
    // Triangles wind so that Cross(b - a, c - a) points out of the front face.
    const std::vector<Vec3>& vertices() const { return _vertices; }
    const std::vector<Vec3>& normals() const { return _normals; }
    const std::vector<Vec2>& uvs() const { return _uvs; }
    const std::vector<int>& indices() const { return _indices; }
    // Empty (every vertex white), or one colour per vertex; drawing multiplies it by the material's.
    const std::vector<Color>& colors() const { return _colors; }
    // Empty, or one bone index per vertex into bones(); without them every vertex follows bone 0.
    const std::vector<int>& boneIndices() const { return _boneIndices; }
    const std::vector<MeshBone>& bones() const { return _bones; }
    // Mesh space to each bone's space in the rest pose; made once per mesh, shared by every copy.
    const std::vector<Mat4>& inverseBindPoses() const { return _inverseBindPoses; }
    // -1 when there is no bone of that name.
    int FindBone(std::string_view name) const;
    const Bounds& bounds() const { return _bounds; }
    int vertexCount() const { return static_cast<int>(_vertices.size()); }
    int triangleCount() const { return static_cast<int>(_indices.size() / 3); }

    // Setting vertices recomputes the bounds; the other arrays must match their count.
    void vertices(std::vector<Vec3> v);
    void normals(std::vector<Vec3> n) { _normals = std::move(n); }
    void uvs(std::vector<Vec2> uv) { _uvs = std::move(uv); }
    void indices(std::vector<int> i) { _indices = std::move(i); }
    void colors(std::vector<Color> c) { _colors = std::move(c); }
    void boneIndices(std::vector<int> b) { _boneIndices = std::move(b); }
    // Recomputes the inverse bind poses.
    void bones(std::vector<MeshBone> b);
    // Smooth normals: each vertex gets the area-weighted mean of its triangles' normals.
    void RecalculateNormals();

    // A file without normals gets smooth ones; uvs and colours may be left out.
    void Reflect(Reflector& r) override;

private:
    void RecalculateBounds();
    void BuildParts(const std::vector<MeshPart>& parts);

    std::vector<Vec3> _vertices;
    std::vector<Vec3> _normals;
    std::vector<Vec2> _uvs;
    std::vector<int> _indices;
    std::vector<Color> _colors;
    std::vector<int> _boneIndices;
    std::vector<MeshBone> _bones;
    std::vector<Mat4> _inverseBindPoses;
    Bounds _bounds;
};

}  // namespace Engine
