/*
 * Poses a mesh's bones and turns them into world-space vertices on the CPU. Binding resolves the
 * mesh and copies its rest pose; SkinMatrices combines the poses with the transform, and
 * RefreshSkin keeps one such set for the per-vertex queries. The queries bind on demand, so they
 * also work before the renderer is created.
 */
#include "engine/fx/SkinnedMeshRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Engine {

void SkinnedMeshRenderer::meshDescription(MeshDescription description) {
    _mesh = std::move(description);
    Rebind();
}

void SkinnedMeshRenderer::Rebind() {
    // Before creation only the flag is cleared, so several mesh changes in a row cost a single
    // bind later.
    if (isCreated())
        Bind();
    else
        _bound = false;
}

const Mesh* SkinnedMeshRenderer::mesh() {
    if (!_bound) Bind();
    return _resolved;
}

void SkinnedMeshRenderer::Bind() {
    _bound = true;
    _resolved = _mesh.Resolve();
    // Sized once: the poses are most of what a copy holds.
    _pose.assign(_resolved ? _resolved->bones().size() : 0, {});
    for (std::size_t b = 0; b < _pose.size(); ++b) {
        const MeshBone& bone = _resolved->bones()[b];
        _pose[b] = {bone.position, bone.rotation, bone.scale};
    }
    _skin.clear();  // made when first asked for: most bodies are never deformed on the CPU
    _deformed.clear();
    _deformedValid = false;
    _posed = true;
}

int SkinnedMeshRenderer::boneCount() {
    if (!_bound) Bind();
    return static_cast<int>(_pose.size());
}

int SkinnedMeshRenderer::FindBone(std::string_view name) {
    const Mesh* m = mesh();
    return m ? m->FindBone(name) : -1;
}

const SkinnedMeshRenderer::BonePose& SkinnedMeshRenderer::bonePose(int b) {
    if (!_bound) Bind();
    return _pose[static_cast<std::size_t>(b)];
}

void SkinnedMeshRenderer::bonePose(int b, const BonePose& pose) {
    if (!_bound) Bind();
    _pose[static_cast<std::size_t>(b)] = pose;
    _posed = true;
}

void SkinnedMeshRenderer::SkinMatrices(std::vector<Mat4>& out) {
    if (!_bound) Bind();
    const Mat4 toWorld = transform()->localToWorldMatrix();
    // At least one matrix, because VertexBone gives 0 for a mesh without a skeleton and that index
    // must exist.
    out.resize(std::max<std::size_t>(_pose.size(), 1));
    if (_pose.empty()) {
        out[0] = toWorld;
        return;
    }
    // First each bone's world matrix (parents come first), then the rest pose undone.
    const auto& bones = _resolved->bones();
    for (std::size_t b = 0; b < _pose.size(); ++b) {
        const int parent = bones[b].parent;
        const Mat4 local = Mat4::TRS(_pose[b].position, _pose[b].rotation, _pose[b].scale);
        out[b] = (parent >= 0 ? out[static_cast<std::size_t>(parent)] : toWorld) * local;
    }
    const auto& inverseBind = _resolved->inverseBindPoses();
    // Needs its own loop: while the first one runs, children still read their parent's plain world
    // matrix from out.
    for (std::size_t b = 0; b < _pose.size(); ++b) out[b] = out[b] * inverseBind[b];
}

void SkinnedMeshRenderer::RefreshSkin() {
    if (!_bound) Bind();
    const std::uint64_t epoch = Transform::changeEpoch();
    // The epoch is asked of the Transform class, not of this object's transform, so a change of
    // epoch rebuilds the matrices even if this renderer stood still.
    if (!_skin.empty() && !_posed && epoch == _skinEpoch) return;
    _skinEpoch = epoch;
    _posed = false;
    _deformedValid = false;
    SkinMatrices(_skin);
}

int SkinnedMeshRenderer::vertexCount() {
    const Mesh* m = mesh();
    return m ? m->vertexCount() : 0;
}

int SkinnedMeshRenderer::VertexBone(int i) {
    const Mesh* m = mesh();
    return m && !m->boneIndices().empty() ? m->boneIndices()[static_cast<std::size_t>(i)] : 0;
}

Vec3 SkinnedMeshRenderer::DeformedVertex(int i) {
    RefreshSkin();
    // Neither the mesh nor the range of i is checked: the caller needs a bound mesh and an index
    // below vertexCount().
    return _skin[static_cast<std::size_t>(VertexBone(i))].MultiplyPoint3x4(_resolved->vertices()[static_cast<std::size_t>(i)]);
}

Vec3 SkinnedMeshRenderer::DeformedNormal(int i) {
    RefreshSkin();
    const auto& normals = _resolved->normals();
    // A mesh with no normals, or too few, answers with world up instead of reading past the end.
    if (static_cast<std::size_t>(i) >= normals.size()) return Vec3::up();
    // Exact for rotation and uniform scale, which is what bones carry here.
    return _skin[static_cast<std::size_t>(VertexBone(i))].MultiplyVector(normals[static_cast<std::size_t>(i)]).normalized();
}

// The reference is to the kept array, which a later call may overwrite after a move; without a
// mesh it is empty.
const std::vector<Vec3>& SkinnedMeshRenderer::deformedVertices() {
    RefreshSkin();
    if (_resolved && !_deformedValid) {
        _deformedValid = true;
        const int n = _resolved->vertexCount();
        _deformed.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            _deformed[static_cast<std::size_t>(i)] =
                _skin[static_cast<std::size_t>(VertexBone(i))].MultiplyPoint3x4(_resolved->vertices()[static_cast<std::size_t>(i)]);
    }
    return _deformed;
}

void SkinnedMeshRenderer::Reflect(Reflector& r) {
    Renderer::Reflect(r);
    Field(r, "mesh", _mesh);
    // Reading may have replaced the mesh, so the old pose no longer fits; writing must leave the
    // pose alone.
    if (r.reading()) Rebind();
}

}  // namespace Engine
