#include "engine/fx/Mesh.h"

#include <algorithm>

namespace Engine {

void Mesh::vertices(std::vector<Vec3> v) {
    _vertices = std::move(v);
    RecalculateBounds();
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = {};
        return;
    }
    Bounds b{_vertices[0], _vertices[0]};
    for (const Vec3& p : _vertices) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
    }
    _bounds = b;
}

void Mesh::RecalculateNormals() {
    _normals.assign(_vertices.size(), Vec3{});
    for (std::size_t t = 0; t + 2 < _indices.size(); t += 3) {
        int a = _indices[t], b = _indices[t + 1], c = _indices[t + 2];
        // Unnormalised: its length is twice the area, which weights the mean.
        Vec3 n = Cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
        _normals[a] += n;
        _normals[b] += n;
        _normals[c] += n;
    }
    for (Vec3& n : _normals) n = n.normalized();
}

void Mesh::Reflect(Reflector& r) {
    auto count = [this](std::size_t n) { return n == 0 || n == _vertices.size(); };
    Field(r, "vertices", _vertices);
    Field(r, "normals", _normals, [&](const std::vector<Vec3>& v) { return count(v.size()); },
          "no normals, or one per vertex");
    Field(r, "uvs", _uvs, [&](const std::vector<Vec2>& v) { return count(v.size()); }, "no uvs, or one per vertex");
    Field(r, "indices", _indices,
          [this](const std::vector<int>& v) {
              return v.size() % 3 == 0 && std::all_of(v.begin(), v.end(), [this](int i) {
                         return i >= 0 && static_cast<std::size_t>(i) < _vertices.size();
                     });
          },
          "triangles: a multiple of 3 indices, each naming a vertex");
    Field(r, "boneIndices", _boneIndices,
          [&](const std::vector<int>& v) {
              return count(v.size()) && std::all_of(v.begin(), v.end(), [](int i) { return i >= 0; });
          },
          "no bone indices, or one of 0 or more per vertex");
    if (r.reading()) {
        RecalculateBounds();
        if (_normals.empty()) RecalculateNormals();
    }
}

}  // namespace Engine
