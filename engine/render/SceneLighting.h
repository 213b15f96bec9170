#pragma once
// A scene's light, as its content sets it: the sun (direction it shines and colour), the sky and
// ground ambient, the fog and the sky's colours and clouds. The last one activated is the one drawn;
// without any the renderer keeps its own settings (a clear day). Biomes and times of day are made of
// these, one on each level's scene.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/RenderSystem.h"

namespace Engine {

class SceneLighting : public Component {
public:
    const RenderSystem::Lighting& lighting() const { return _lighting; }
    RenderSystem::Lighting& lighting() { return _lighting; }
    // The one the renderer uses now, or null.
    static const SceneLighting* Active();

    void Reflect(Reflector& r) override;
    std::string ValidateContent() const override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    RenderSystem::Lighting _lighting;
};

}  // namespace Engine
