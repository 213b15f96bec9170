/*
 * Applies a level's authored look to a loaded world in one pass. Dress first swaps materials and
 * sets camera backgrounds on what the scene already holds, then creates a holder object carrying
 * the light and the scattered props. Because the props come last, they keep their templates' own
 * materials. The scatter is computed from the seed and the authored props, so no positions need
 * storing.
 */
#include "game/battlefield/Biome.h"

#include <cmath>
#include <cstdint>

#include "engine/content/Content.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/Renderer.h"
#include "engine/fx/SceneLighting.h"
#include "engine/ui/Camera.h"

namespace Client::Game {

using Engine::Field;

void Biome::MaterialSwap::Reflect(Engine::Reflector& r) {
    Field(r, "from", from);
    Field(r, "to", to);
}

void Biome::Props::Reflect(Engine::Reflector& r) {
    Field(r, "template", template_);
    Field(r, "count", count, [](int v) { return v >= 0 && v <= kMaxProps; }, "a count from 0 to 200");
}

void Biome::Reflect(Engine::Reflector& r) {
    Field(r, "sky", _sky);
    // Dress normalizes this vector, and one of zero length has no direction to keep.
    Field(r, "lightDirection", _lightDirection, [](Engine::Vec3 v) { return v.magnitude() > 1e-4f; },
          "a direction that is not zero");
    Field(r, "lightColor", _lightColor);
    Field(r, "ambient", _ambient);
    Field(r, "fogStart", _fogStart, [](float v) { return v >= 0; }, "a distance of 0 or more");
    Field(r, "fogEnd", _fogEnd, [](float v) { return v >= 0; }, "a distance of 0 or more");
    Field(r, "materials", _materials);
    Field(r, "props", _props);
}

void Biome::Dress(Engine::World& world, unsigned seed) const {
    std::vector<Engine::Renderer*> renderers;
    std::vector<Engine::Camera*> cameras;
    for (auto& root : world.roots()) {
        renderers.clear();
        cameras.clear();
        root->GetComponentsInChildren(renderers);
        for (Engine::Renderer* r : renderers)
            for (const MaterialSwap& swap : _materials)
                if (swap.from && r->sharedMaterial() == swap.from.get()) {
                    r->sharedMaterial(swap.to.get());
                    // The first matching swap wins. Without the break, a list with A to B and then
                    // B to C would turn an A renderer into C.
                    break;
                }
        root->GetComponentsInChildren(cameras);
        for (Engine::Camera* c : cameras) c->backgroundColor(_sky);
    }

    Engine::SceneObject* holder = world.CreateObject("BiomeProps");
    // The sky colours follow the camera's background set above; the ground gives back a little less
    // light than the sky.
    Engine::LightSettings& light = holder->AddComponent<Engine::SceneLighting>()->lighting();
    light.direction = _lightDirection.normalized();
    light.light = _lightColor;
    light.skyAmbient = _ambient;
    light.groundAmbient = {_ambient.r * 0.75f, _ambient.g * 0.75f, _ambient.b * 0.75f, 1};
    light.fogStart = _fogStart;
    light.fogEnd = _fogEnd;

    std::uint32_t state = seed * 2654435761u + 1013904223u;
    auto unit = [&state] {  // a small LCG: the places only need to look scattered and stay put
        state = state * 1664525u + 1013904223u;
        // Keeps the upper 24 bits, which a float holds exactly, so the result runs from 0 to just
        // below 1.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    for (const Props& props : _props)
        for (int i = 0; i < props.count && props.template_; ++i) {
            // Each prop uses four draws in a fixed order: side, x, z, rotation. With draws of 0.2,
            // 0.5 and 0.5 it stands at x = -13 and z = 30.5. Adding a draw or reordering the props
            // moves the places that follow.
            const float side = unit() < 0.5f ? -1.0f : 1.0f;
            const float x = side * (6.0f + 14.0f * unit());
            const float z = kPropsNear + (kPropsFar - kPropsNear) * unit();
            Engine::Instantiate(props.template_, {x, 0, z}, Engine::Quat::Euler(0, 360.0f * unit(), 0), holder->transform());
        }
}

}  // namespace Client::Game
