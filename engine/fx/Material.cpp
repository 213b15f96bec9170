/*
 * Copies a material into an independent instance and declares its stored fields with the checks
 * their values have to pass.
 */
#include "engine/fx/Material.h"

#include "engine/fx/FxTypes.h"

namespace Engine {

std::unique_ptr<Material> Material::Clone() const {
    // Fields are copied one by one: a field added to Material needs a line here, or instances get
    // its default.
    auto m = std::make_unique<Material>();
    m->name(name() + " (Instance)");
    m->_color = _color;
    m->_emission = _emission;
    m->_texture = _texture;
    m->_ignoreVertexColors = _ignoreVertexColors;
    return m;
}

void Material::Reflect(Reflector& r) {
    Field(r, "color", _color, IsUnitColor, kUnitColorExpected);
    // Emission may be brighter than 1 (glow).
    Field(r, "emission", _emission, [](Color c) { return c.r >= 0 && c.g >= 0 && c.b >= 0 && c.a >= 0; },
          "an emission colour with components of 0 or more");
    Field(r, "texture", _texture);
    Field(r, "ignoreVertexColors", _ignoreVertexColors);
}

}  // namespace Engine
