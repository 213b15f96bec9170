#pragma once
// A mesh that follows bone transforms: each vertex is bound rigidly to one bone and moves with it.
// Gives its deformed vertices in world space (drawing, and particles emitted from its surface).
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/fx/MeshDescription.h"
#include "engine/fx/Renderer.h"

namespace Engine {

class SkinnedMeshRenderer : public Renderer {
public:
    const MeshDescription& meshDescription() const { return _mesh; }
    // Both setters rebind: at once when the renderer is created, else when it is.
    void meshDescription(MeshDescription description);
    const Mesh* mesh();

    // Bone paths, relative to the renderer's parent object (its own object when it is a root); an
    // empty path is that object itself. Without bones the mesh follows the renderer's transform.
    const std::vector<std::string>& bones() const { return _bones; }
    void bones(std::vector<std::string> paths);

    // Takes the present pose as the bind pose. Runs when the renderer is created. A vertex follows
    // the bone the mesh names for it, else the bone nearest to it in this pose.
    void Bind();

    int vertexCount();
    // World space, as the bones stand now; i in [0, vertexCount()).
    Vec3 DeformedVertex(int i);
    Vec3 DeformedNormal(int i);
    // All vertices in world space; recomputed only when some transform has moved since last time.
    const std::vector<Vec3>& deformedVertices();
    // The bone transform that vertex i follows (the renderer's own when it has no bones).
    Transform* VertexBone(int i);

    std::string ValidateContent() const override;
    void Reflect(Reflector& r) override;

protected:
    void OnCreate() override { Bind(); }

private:
    Transform* BoneRoot() const;
    void Rebind();
    void RefreshSkin();
    int BoneOf(int i) const;

    bool _bound = false;  // first: sits beside the renderer's enabled flag
    MeshDescription _mesh;
    std::vector<std::string> _bones;

    const Mesh* _resolved = nullptr;
    std::vector<Ref<Transform>> _boneTransforms;  // the renderer's own transform when there are no bones
    std::vector<Mat4> _bindPoses;                 // mesh space to bone space, at bind time
    std::vector<Mat4> _skin;                      // mesh space to world space, now
    std::vector<int> _vertexBones;  // empty when there is one bone
    int _vertexCount = 0;
    std::uint64_t _skinEpoch = 0;
    std::vector<Vec3> _deformed;
    std::uint64_t _deformedEpoch = 0;
};

}  // namespace Engine
