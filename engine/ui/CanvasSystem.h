#pragma once
// The running world's active canvases, and their layout: at the end of every frame's drawing step,
// and whenever pointer routing or the renderer asks for it.
#include <vector>

#include "engine/core/FrameSystem.h"

namespace Engine {

class Canvas;

class CanvasSystem : public FrameSystem {
public:
    static CanvasSystem& Get();

    void Add(Canvas* canvas);
    void Remove(Canvas* canvas);
    // In activation order.
    const std::vector<Canvas*>& canvases() const { return _canvases; }

    // Lays out every root canvas (world-space ones only when changed, see Canvas::LayoutIfChanged).
    void Layout();
    void Draw(World&) override { Layout(); }

private:
    std::vector<Canvas*> _canvases;
};

}  // namespace Engine
