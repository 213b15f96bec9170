#pragma once
// Draws a mesh (a procedural shape or a mesh asset) at its object's transform with a material.
#include "engine/fx/Mesh.h"
#include "engine/fx/MeshDescription.h"
#include "engine/fx/Renderer.h"

namespace Engine {

class MeshRenderer : public Renderer {
public:
    const MeshDescription& meshDescription() const { return _mesh; }
    void meshDescription(MeshDescription description);
    // Null when the description names no mesh.
    const Mesh* mesh();

    void Reflect(Reflector& r) override;

private:
    bool _resolvedValid = false;  // first: sits beside the renderer's enabled flag
    MeshDescription _mesh;
    const Mesh* _resolved = nullptr;
};

}  // namespace Engine
