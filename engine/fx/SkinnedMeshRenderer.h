#pragma once
// A mesh that bends with its own skeleton: each vertex is bound rigidly to one bone of the mesh and
// moves with it. A copy holds only the bones' local poses (set by animation clips; they start at
// the mesh's rest pose); its object's transform places the whole skeleton. A mesh without a
// skeleton follows the renderer's transform. Gives its deformed vertices in world space (drawing,
// and particles emitted from its surface).
#include <string_view>
#include <vector>

#include "engine/fx/Mesh.h"
#include "engine/fx/MeshDescription.h"
#include "engine/fx/Renderer.h"

namespace Engine {

class SkinnedMeshRenderer : public Renderer {
public:
    // A bone's pose relative to its parent bone (to the renderer's transform for a root bone).
    struct BonePose {
        Vec3 position;
        Quat rotation;
        Vec3 scale = Vec3::one();
    };

    const MeshDescription& meshDescription() const { return _mesh; }
    // Rebinds at once when the renderer is created, else when it is: the bones go back to rest.
    void meshDescription(MeshDescription description);
    const Mesh* mesh();

    // Takes the mesh's rest pose. Runs when the renderer is created.
    void Bind();

    int boneCount();
    // -1 when the mesh has no bone of that name.
    int FindBone(std::string_view name);
    // b in [0, boneCount()).
    const BonePose& bonePose(int b);
    void bonePose(int b, const BonePose& pose);

    // Mesh space to world space for each bone as it stands now, one per bone of the mesh (one, the
    // renderer's own transform, when the mesh has no skeleton). `out` is the caller's scratch.
    void SkinMatrices(std::vector<Mat4>& out);

    int vertexCount();
    // World space, as the bones stand now; i in [0, vertexCount()).
    Vec3 DeformedVertex(int i);
    Vec3 DeformedNormal(int i);
    // All vertices in world space; recomputed only when something has moved since last time.
    const std::vector<Vec3>& deformedVertices();
    // The bone of the mesh that vertex i follows (0 when the mesh has no skeleton).
    int VertexBone(int i);

    void Reflect(Reflector& r) override;

protected:
    void OnCreate() override { Bind(); }

private:
    void Rebind();
    // Brings the skin matrices kept for the CPU paths up to date.
    void RefreshSkin();

    bool _bound = false;  // first: sits beside the renderer's enabled flag
    bool _posed = false;  // a bone pose changed since the kept skin matrices were made
    MeshDescription _mesh;
    const Mesh* _resolved = nullptr;
    std::vector<BonePose> _pose;
    // Made on first use by the CPU paths only (emission, deformedVertices); drawing uses scratch.
    std::vector<Mat4> _skin;
    std::uint64_t _skinEpoch = 0;
    std::vector<Vec3> _deformed;
    bool _deformedValid = false;
};

}  // namespace Engine
