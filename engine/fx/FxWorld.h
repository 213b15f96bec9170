#pragma once
// The effects system of a world: simulates the active particle effects in the animation step and
// lists the active effects, renderers and bars for the drawing pass.
#include <span>
#include <vector>

#include "engine/core/FrameSystem.h"

namespace Engine {

class FilledBar;
class ParticleEffect;
class Renderer;

class FxWorld : public FrameSystem {
public:
    void Animate(World& world, float dt) override;

    // Active ones only, in no particular order.
    std::span<ParticleEffect* const> effects() const { return _effects; }
    std::span<Renderer* const> renderers() const { return _renderers; }
    std::span<FilledBar* const> bars() const { return _bars; }

    // Called by the components as they become active and inactive.
    void Add(ParticleEffect* effect) { _effects.push_back(effect); }
    void Remove(ParticleEffect* effect);
    void Add(Renderer* renderer) { _renderers.push_back(renderer); }
    void Remove(Renderer* renderer);
    void Add(FilledBar* bar) { _bars.push_back(bar); }
    void Remove(FilledBar* bar);

private:
    std::vector<ParticleEffect*> _effects;
    std::vector<Renderer*> _renderers;
    std::vector<FilledBar*> _bars;
};

}  // namespace Engine
