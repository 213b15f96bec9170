/*
 * Lists a renderer with the world's FxWorld while its object is active, and makes its private
 * material lazily: setting a shared material drops the copy, so the next material() call clones
 * again.
 */
#include "engine/fx/Renderer.h"

#include "engine/core/World.h"
#include "engine/fx/FxWorld.h"

namespace Engine {

// Matters when no OnDeactivate came first; after one, _fx is null and nothing is removed twice.
Renderer::~Renderer() {
    if (_fx) _fx->Remove(this);
}

void Renderer::sharedMaterial(Material* material) {
    _sharedMaterial.reset(material);
    _instance.reset();
}

Material* Renderer::material() {
    if (!_instance) {
        if (const Material* shared = _sharedMaterial.get()) {
            _instance = shared->Clone();
        } else {
            _instance = std::make_unique<Material>();
            _instance->name("Default (Instance)");
        }
    }
    return _instance.get();
}

void Renderer::Reflect(Reflector& r) {
    Field(r, "enabled", _enabled);
    Field(r, "material", _sharedMaterial);
}

void Renderer::OnActivate() {
    if (World* w = sceneObject()->world()) {
        _fx = &w->System<FxWorld>();
        _fx->Add(this);
    }
}

void Renderer::OnDeactivate() {
    if (_fx) _fx->Remove(this);
    _fx = nullptr;
}

}  // namespace Engine
