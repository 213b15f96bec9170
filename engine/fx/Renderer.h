#pragma once
// Base of the components that draw a mesh: the enabled flag and the material, shared or the
// renderer's own copy.
#include <memory>

#include "engine/core/Component.h"
#include "engine/fx/Material.h"

namespace Engine {

class FxWorld;

class Renderer : public Component {
public:
    ~Renderer() override;

    bool enabled() const { return _enabled; }
    void enabled(bool value) { _enabled = value; }
    // Drawn: enabled, and its object active in the hierarchy.
    bool visible() const { return _enabled && isActive(); }

    // The material asset as set (may be null). Changing it changes every renderer sharing it.
    Material* sharedMaterial() const { return _sharedMaterial.get(); }
    // Replaces the material and drops this renderer's own copy, if it had one.
    void sharedMaterial(Material* material);
    // This renderer's own copy, made from the shared material on first call; from then on it is
    // what the renderer draws with, and changes to the shared material no longer reach it.
    Material* material();
    // What drawing uses: the own copy when there is one, else the shared material; may be null.
    const Material* drawnMaterial() const { return _instance ? _instance.get() : _sharedMaterial.get(); }

    void Reflect(Reflector& r) override;

protected:
    // Subclasses overriding these call them too: they list the renderer for the drawing pass.
    void OnActivate() override;
    void OnDeactivate() override;

private:
    Ref<Material> _sharedMaterial;
    std::unique_ptr<Material> _instance;
    FxWorld* _fx = nullptr;
    bool _enabled = true;  // last, so that a renderer's own flags can share its word
};

}  // namespace Engine
