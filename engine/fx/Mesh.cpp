/*
 * Keeps a mesh's derived data in step with its arrays and loads meshes from content. The setters
 * recompute what depends on them: bounds from vertices, inverse bind poses from bones. Reflect
 * goes through the arrays in order of dependency, vertices before whatever is counted against them
 * and bones before whatever names them. After a read it derives the bind poses, builds any parts
 * into the arrays, and ends with the bounds and, if there are none yet, smooth normals.
 */
#include "engine/fx/Mesh.h"

#include <algorithm>

#include "engine/fx/FxTypes.h"

namespace Engine {

namespace {
// Parts multiply a short file into many vertices: a cap keeps a typo (or a hostile file) from
// building a mesh that fills the memory.
constexpr std::size_t kMaxPartVertices = std::size_t{1} << 20;

// Each bone's rest pose in mesh space.
std::vector<Mat4> RestPoses(const std::vector<MeshBone>& bones) {
    std::vector<Mat4> world(bones.size());
    // One forward pass is enough because a parent comes before its children, so world[parent] is
    // final when bone b uses it. Reflect checks this order; code that calls bones() has to keep
    // it.
    for (std::size_t b = 0; b < bones.size(); ++b) {
        const int parent = bones[b].parent;
        world[b] = parent >= 0 ? world[static_cast<std::size_t>(parent)] * bones[b].restLocal() : bones[b].restLocal();
    }
    return world;
}
}  // namespace

void MeshBone::Reflect(Reflector& r) {
    Field(r, "name", name);
    Field(r, "parent", parent);
    Field(r, "position", position);
    Field(r, "rotation", rotation);
    Field(r, "scale", scale);
}

void MeshPart::Reflect(Reflector& r) {
    shape.Reflect(r);
    Field(r, "bone", bone);
    Field(r, "color", color, IsUnitColor, kUnitColorExpected);
}

void Mesh::vertices(std::vector<Vec3> v) {
    _vertices = std::move(v);
    RecalculateBounds();
}

void Mesh::bones(std::vector<MeshBone> b) {
    _bones = std::move(b);
    _inverseBindPoses = RestPoses(_bones);
    for (Mat4& m : _inverseBindPoses) m = m.inverse();
}

int Mesh::FindBone(std::string_view name) const {
    for (std::size_t b = 0; b < _bones.size(); ++b)
        if (_bones[b].name == name) return static_cast<int>(b);
    return -1;
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = {};
        return;
    }
    // Starts from the first vertex, not from a zero box, which would pull the origin in: x values
    // 2 and 5 give 2 to 5, not 0 to 5.
    Bounds b{_vertices[0], _vertices[0]};
    for (const Vec3& p : _vertices) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
    }
    _bounds = b;
}

void Mesh::RecalculateNormals() {
    _normals.assign(_vertices.size(), Vec3{});
    // The t + 2 test ignores an incomplete last triangle: with 7 indices the loop runs at t = 0
    // and 3, and the seventh is left out. Indices are not range-checked here.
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

void Mesh::BuildParts(const std::vector<MeshPart>& parts) {
    const std::vector<Mat4> rest = RestPoses(_bones);
    for (const MeshPart& part : parts) {
        const Mesh* shape = part.shape.Resolve();
        if (!shape) continue;
        // Without bones the part keeps its own space (identity) and adds no bone indices, so
        // _boneIndices stays empty as the format allows.
        const int bone = _bones.empty() ? -1 : FindBone(part.bone);
        const Mat4 place = bone >= 0 ? rest[static_cast<std::size_t>(bone)] : Mat4{};
        // Taken before the part's vertices are added, since the shape's indices count from 0.
        // After one Box of 24 vertices, the next part's index 0 becomes 24.
        const int first = vertexCount();
        for (std::size_t i = 0; i < shape->vertices().size(); ++i) {
            _vertices.push_back(place.MultiplyPoint3x4(shape->vertices()[i]));
            // Normalised again because a scaled bone changes the length.
            _normals.push_back(place.MultiplyVector(shape->normals()[i]).normalized());
            // A shape without uvs still gets one per vertex, which keeps the arrays the same
            // length.
            _uvs.push_back(i < shape->uvs().size() ? shape->uvs()[i] : Vec2{});
            _colors.push_back(part.color);
            if (bone >= 0) _boneIndices.push_back(bone);
        }
        for (int index : shape->indices()) _indices.push_back(first + index);
    }
    RecalculateBounds();
}

void Mesh::Reflect(Reflector& r) {
    // Accepts an absent array or a full one: for 4 vertices, 0 or 4 entries pass and 3 fail.
    auto count = [this](std::size_t n) { return n == 0 || n == _vertices.size(); };
    Field(r, "vertices", _vertices);
    Field(r, "normals", _normals, [&](const std::vector<Vec3>& v) { return count(v.size()); },
          "no normals, or one per vertex");
    Field(r, "uvs", _uvs, [&](const std::vector<Vec2>& v) { return count(v.size()); }, "no uvs, or one per vertex");
    Field(r, "colors", _colors,
          [&](const std::vector<Color>& v) { return count(v.size()) && std::all_of(v.begin(), v.end(), IsUnitColor); },
          "no colours, or one per vertex with components from 0 to 1");
    Field(r, "indices", _indices,
          [this](const std::vector<int>& v) {
              return v.size() % 3 == 0 && std::all_of(v.begin(), v.end(), [this](int i) {
                         return i >= 0 && static_cast<std::size_t>(i) < _vertices.size();
                     });
          },
          "triangles: a multiple of 3 indices, each naming a vertex");
    Field(r, "bones", _bones,
          [](const std::vector<MeshBone>& v) {
              for (std::size_t b = 0; b < v.size(); ++b) {
                  // A parent below b rules out cycles and makes bone 0 a root: bone 2 may name 0,
                  // 1 or -1.
                  if (v[b].name.empty() || v[b].parent < -1 || v[b].parent >= static_cast<int>(b)) return false;
                  for (std::size_t o = 0; o < b; ++o)
                      if (v[o].name == v[b].name) return false;
              }
              return true;
          },
          "bones with distinct names, each parent -1 or an earlier bone");
    Field(r, "boneIndices", _boneIndices,
          [&](const std::vector<int>& v) {
              return count(v.size()) && std::all_of(v.begin(), v.end(), [this](int i) {
                         return i >= 0 && static_cast<std::size_t>(i) < _bones.size();
                     });
          },
          "no bone indices, or one per vertex naming a bone of the mesh");
    // Parts are built into the arrays above: a mesh written back out keeps those and no parts.
    std::vector<MeshPart> parts;
    Field(r, "parts", parts,
          [this](const std::vector<MeshPart>& v) {
              if (v.empty()) return true;
              std::size_t total = 0;
              for (const MeshPart& p : v) {
                  // Only procedural shapes: a part naming a mesh file could name this one.
                  if (p.shape.shape == MeshShape::None) return false;
                  if (_bones.empty() ? !p.bone.empty() : FindBone(p.bone) < 0) return false;
                  // Counting builds the shape, but Resolve caches it, so BuildParts gets the same
                  // mesh without building it again.
                  total += p.shape.Resolve()->vertices().size();
              }
              return _vertices.empty() && total <= kMaxPartVertices;
          },
          "parts instead of inline vertices, each a procedural shape on a bone of the mesh (or on none when it "
          "has no bones), of at most 1048576 vertices in all");
    if (r.reading()) {
        // Passes the bones just read through the setter, which works out their inverse bind poses.
        bones(std::move(_bones));
        if (!parts.empty()) BuildParts(parts);
        RecalculateBounds();
        // Comes after BuildParts: parts bring their own normals, so their sharp edges are not
        // smoothed away.
        if (_normals.empty()) RecalculateNormals();
    }
}

}  // namespace Engine
