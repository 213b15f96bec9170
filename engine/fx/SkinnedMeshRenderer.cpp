#include "engine/fx/SkinnedMeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Engine {

void SkinnedMeshRenderer::meshDescription(MeshDescription description) {
    _mesh = std::move(description);
    Rebind();
}

void SkinnedMeshRenderer::bones(std::vector<std::string> paths) {
    _bones = std::move(paths);
    Rebind();
}

void SkinnedMeshRenderer::Rebind() {
    if (isCreated())
        Bind();
    else
        _bound = false;
}

const Mesh* SkinnedMeshRenderer::mesh() {
    if (!_bound) Bind();
    return _resolved;
}

Transform* SkinnedMeshRenderer::BoneRoot() const {
    SceneObject* o = sceneObject();
    return o->parent() ? o->parent()->transform() : o->transform();
}

void SkinnedMeshRenderer::Bind() {
    _bound = true;
    _resolved = _mesh.Resolve();
    _boneTransforms.clear();
    for (const std::string& path : _bones) {
        Transform* bone = path.empty() ? BoneRoot() : BoneRoot()->Find(path);
        if (!bone) {
            Log::Warning("SkinnedMeshRenderer on \"" + sceneObject()->path() + "\": no bone \"" + path +
                         "\"; its vertices follow the renderer");
            bone = transform();
        }
        _boneTransforms.emplace_back(bone);
    }
    if (_boneTransforms.empty()) _boneTransforms.emplace_back(transform());

    Mat4 meshToWorld = transform()->localToWorldMatrix();
    std::size_t n = _boneTransforms.size();
    _bindPoses.resize(n);
    _skin.resize(n);
    for (std::size_t b = 0; b < n; ++b) _bindPoses[b] = _boneTransforms[b]->worldToLocalMatrix() * meshToWorld;

    _vertexBones.clear();
    _vertexCount = _resolved ? static_cast<int>(_resolved->vertices().size()) : 0;
    // With one bone every vertex follows it, so the per-vertex list stays empty: it is most of what a
    // rigid body's renderer would hold for each copy.
    if (_resolved && n > 1) {
        const auto& verts = _resolved->vertices();
        const auto& named = _resolved->boneIndices();
        _vertexBones.assign(verts.size(), 0);
        std::vector<Vec3> bonePositions;
        for (auto& bone : _boneTransforms) bonePositions.push_back(bone->position());
        for (std::size_t i = 0; i < verts.size(); ++i) {
            if (i < named.size() && named[i] >= 0 && static_cast<std::size_t>(named[i]) < n) {
                _vertexBones[i] = named[i];
                continue;
            }
            Vec3 p = meshToWorld.MultiplyPoint3x4(verts[i]);
            float best = -1;
            for (std::size_t b = 0; b < n; ++b) {
                float d = (bonePositions[b] - p).sqrMagnitude();
                if (best < 0 || d < best) {
                    best = d;
                    _vertexBones[i] = static_cast<int>(b);
                }
            }
        }
    }
    _deformed.clear();  // filled when first asked for: most bodies are never deformed on the CPU
    _skinEpoch = 0;
    _deformedEpoch = 0;
}

void SkinnedMeshRenderer::RefreshSkin() {
    if (!_bound) Bind();
    std::uint64_t epoch = Transform::changeEpoch();
    if (epoch == _skinEpoch) return;
    _skinEpoch = epoch;
    // A destroyed bone leaves its vertices where they last were.
    for (std::size_t b = 0; b < _boneTransforms.size(); ++b)
        if (Transform* bone = _boneTransforms[b].get()) _skin[b] = bone->localToWorldMatrix() * _bindPoses[b];
}

int SkinnedMeshRenderer::vertexCount() {
    if (!_bound) Bind();
    return _vertexCount;
}

int SkinnedMeshRenderer::BoneOf(int i) const { return _vertexBones.empty() ? 0 : _vertexBones[i]; }

Vec3 SkinnedMeshRenderer::DeformedVertex(int i) {
    RefreshSkin();
    return _skin[BoneOf(static_cast<int>(i))].MultiplyPoint3x4(_resolved->vertices()[i]);
}

Vec3 SkinnedMeshRenderer::DeformedNormal(int i) {
    RefreshSkin();
    const auto& normals = _resolved->normals();
    if (static_cast<std::size_t>(i) >= normals.size()) return Vec3::up();
    // Exact for rotation and uniform scale, which is what bones carry here.
    return _skin[BoneOf(static_cast<int>(i))].MultiplyVector(normals[i]).normalized();
}

const std::vector<Vec3>& SkinnedMeshRenderer::deformedVertices() {
    RefreshSkin();
    if (_resolved && (_deformedEpoch != _skinEpoch || _deformed.size() != static_cast<std::size_t>(_vertexCount))) {
        _deformedEpoch = _skinEpoch;
        _deformed.resize(_vertexCount);
        const auto& verts = _resolved->vertices();
        for (std::size_t i = 0; i < _deformed.size(); ++i) _deformed[i] = _skin[BoneOf(static_cast<int>(i))].MultiplyPoint3x4(verts[i]);
    }
    return _deformed;
}

Transform* SkinnedMeshRenderer::VertexBone(int i) {
    if (!_bound) Bind();
    return _boneTransforms[BoneOf(i)].get();
}

std::string SkinnedMeshRenderer::ValidateContent() const {
    for (const std::string& path : _bones)
        if (!path.empty() && !BoneRoot()->Find(path))
            return "a bone path below the renderer's parent object, got \"" + path + "\"";
    if (const Mesh* m = _mesh.Resolve()) {
        std::size_t boneCount = std::max<std::size_t>(_bones.size(), 1);
        for (int b : m->boneIndices())
            if (static_cast<std::size_t>(b) >= boneCount)
                return "mesh bone indices below the number of bones (" + std::to_string(boneCount) + "), got " +
                       std::to_string(b);
    }
    return {};
}

void SkinnedMeshRenderer::Reflect(Reflector& r) {
    Renderer::Reflect(r);
    Field(r, "mesh", _mesh);
    Field(r, "bones", _bones);
    if (r.reading()) Rebind();
}

}  // namespace Engine
