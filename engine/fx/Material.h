#pragma once
// How a surface looks: colour, emitted colour and a texture path. An asset is shared by every
// renderer that names it; a renderer's own copy comes from Renderer::material().
#include <memory>
#include <string>

#include "engine/content/Reflector.h"

namespace Engine {

class Material : public Asset {
public:
    Color color() const { return _color; }
    void color(Color c) { _color = c; }
    Color emission() const { return _emission; }
    void emission(Color c) { _emission = c; }
    // Drawn in the material's colour alone, without the mesh's vertex colours (a body turned grey).
    bool ignoreVertexColors() const { return _ignoreVertexColors; }
    void ignoreVertexColors(bool value) { _ignoreVertexColors = value; }
    // A path under content/ (a texture or sprite), kept for the renderer; may be empty.
    const std::string& texture() const { return _texture; }
    void texture(std::string path) { _texture = std::move(path); }

    // A separate material with the same values, named "<name> (Instance)".
    std::unique_ptr<Material> Clone() const;

    void Reflect(Reflector& r) override;

private:
    Color _color;
    Color _emission{0, 0, 0, 1};
    std::string _texture;
    bool _ignoreVertexColors = false;
};

}  // namespace Engine
