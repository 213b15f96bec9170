/*
 * Caches the mesh a description resolves to, null included: setting or reading the description
 * clears the flag, and the next mesh() call resolves it again.
 */
#include "engine/fx/MeshRenderer.h"

namespace Engine {

void MeshRenderer::meshDescription(MeshDescription description) {
    _mesh = std::move(description);
    _resolvedValid = false;
}

const Mesh* MeshRenderer::mesh() {
    if (!_resolvedValid) {
        _resolved = _mesh.Resolve();
        _resolvedValid = true;
    }
    return _resolved;
}

void MeshRenderer::Reflect(Reflector& r) {
    Renderer::Reflect(r);
    Field(r, "mesh", _mesh);
    if (r.reading()) _resolvedValid = false;
}

}  // namespace Engine
