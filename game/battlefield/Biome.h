#pragma once
// The look of a level: sky, light, the ground's and props' materials swapped for the biome's own,
// and extra props strewn beside the road. Applied to a loaded level scene by Dress.
#include <string>
#include <vector>

#include "engine/content/Reflector.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/fx/Material.h"

namespace Engine {
class World;
class SceneObject;
}

namespace Client::Game {

class Biome : public Engine::Asset {
public:
    struct MaterialSwap {
        Engine::Ref<Engine::Material> from;
        Engine::Ref<Engine::Material> to;
        void Reflect(Engine::Reflector& r);
    };
    struct Props {
        Engine::TemplateRef template_;
        int count = 0;
        void Reflect(Engine::Reflector& r);
    };
    // Props stand off the road (|x| from 6 to 20 m) between these distances from the castle.
    static constexpr float kPropsNear = 6, kPropsFar = 55;
    static constexpr int kMaxProps = 200;

    Engine::Color sky() const { return _sky; }
    const std::vector<MaterialSwap>& materials() const { return _materials; }
    const std::vector<Props>& props() const { return _props; }

    // Recolours the scene's renderers, sets the sky of its cameras and its light, and strews the
    // props at places drawn from `seed` (the same seed, the same places). The props go under a new
    // root named "BiomeProps" and never block shots or paths: they carry no colliders.
    void Dress(Engine::World& world, unsigned seed) const;

    void Reflect(Engine::Reflector& r) override;

private:
    Engine::Color _sky{0.56f, 0.72f, 0.87f, 1};
    Engine::Vec3 _lightDirection{0.3f, -1.0f, 0.5f};
    Engine::Color _lightColor{0.85f, 0.82f, 0.75f, 1};
    Engine::Color _ambient{0.38f, 0.40f, 0.45f, 1};
    float _fogStart = 30, _fogEnd = 150;
    std::vector<MaterialSwap> _materials;
    std::vector<Props> _props;
};

}  // namespace Client::Game
