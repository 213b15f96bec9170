#pragma once
// Draws the running world into the current OpenGL context at the drawing step: mesh renderers lit
// by the sun (with a shadow map around the view) plus a sky-and-ground ambient, with distance fog
// into the horizon colour, through the main camera; the sky's gradient and clouds behind them; particles as camera-facing quads; filled bars; world-space canvases (all of these at the
// render scale); screen-space canvases on top at full resolution; then the debug interface. GPU resources are made at the first draw and freed by
// Shutdown, which must run while the context is still current.
#include <memory>

#include "engine/core/FrameSystem.h"
#include "engine/core/Math.h"
#include "engine/fx/SceneLighting.h"

namespace Engine {

class RenderSystem : public FrameSystem {
public:
    struct Stats {
        float frameMilliseconds = 0;  // the last whole frame, as the window loop measured it
        int drawCalls = 0;            // of the last draw
        int objects = 0;              // renderers, particle effects and interface graphics drawn
    };
    using Lighting = LightSettings;

    RenderSystem();
    ~RenderSystem() override;

    void Draw(World& world) override;
    // Frees the GPU resources; later draws do nothing.
    void Shutdown();

    // Used while no SceneLighting is active.
    Lighting& lighting() { return _lighting; }
    // Low effects draw without the shadow pass and the sky grid (the sky is its horizon colour):
    // the cost of a frame before either existed, for slow machines.
    bool lowEffects() const { return _lowEffects; }
    void lowEffects(bool low) { _lowEffects = low; }
    // The fraction of the screen's resolution the 3D view is drawn at (0.5 to 1; clamped), then
    // stretched over the screen; the interface on top always draws at full resolution.
    float renderScale() const { return _renderScale; }
    void renderScale(float scale);
    const Stats& stats() const { return _stats; }
    void frameMilliseconds(float ms) { _stats.frameMilliseconds = ms; }
    // False after a failed start (shaders that do not build); the error is logged once.
    bool ready() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    Lighting _lighting;
    Stats _stats;
    float _renderScale = 1;
    bool _lowEffects = false;
};

}  // namespace Engine
